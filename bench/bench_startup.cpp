// Start-up of Velmora against a floor: a bare Qt window holding the same number of plain widgets.
// Each start runs in a child process of its own, from before the application object to the
// event loop's first idle moment after the main window is shown, so times and peak memory are
// those of one start.

#include "BenchSupport.h"

#include "app/Startup.h"
#include "app/Unit1.h"
#include "platform/Application.h"
#include "platform/Services.h"

#include <QTemporaryDir>
#include <QTimer>

using namespace velmora;
using namespace velmora::bench;

namespace {

struct StartFigures {
    double seconds = 0;
    long peakKiB = 0;
    int widgets = 0;
};

int g_argc = 1;
char g_name[] = "bench_startup";
char *g_argv[] = {g_name, nullptr};

StartFigures startVelmora(const QString &folder) {
    StartFigures figures;
    QElapsedTimer timer;
    timer.start();
    Application app(g_argc, g_argv);
    Services services;
    services.settingsFolder = folder;
    services.programFolder = folder;
    ProgramWindows windows(services);
    windows.form1->show();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    figures.seconds = double(timer.nsecsElapsed()) / 1e9;
    figures.peakKiB = peakKiB();
    figures.widgets = int(windows.form1->findChildren<QWidget *>().size()) + 1;
    return figures;
}

StartFigures startFloor(int widgets) {
    StartFigures figures;
    QElapsedTimer timer;
    timer.start();
    QApplication app(g_argc, g_argv);
    QWidget window;
    window.resize(688, 477);
    for (int i = 1; i < widgets; ++i)
        new QWidget(&window);
    window.show();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    figures.seconds = double(timer.nsecsElapsed()) / 1e9;
    figures.peakKiB = peakKiB();
    figures.widgets = widgets;
    return figures;
}

} // namespace

int main() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    const QString folder = dir.path();
    const int runs = 7;
    std::vector<double> velmoraTimes, floorTimes;
    long velmoraPeak = 0, floorPeak = 0;
    int widgets = 0;
    for (int i = 0; i < runs; ++i) {
        const StartFigures v = inChild<StartFigures>([&] { return startVelmora(folder); });
        widgets = v.widgets;
        const StartFigures f = inChild<StartFigures>([&] { return startFloor(widgets); });
        velmoraTimes.push_back(v.seconds);
        floorTimes.push_back(f.seconds);
        velmoraPeak = std::max(velmoraPeak, v.peakKiB);
        floorPeak = std::max(floorPeak, f.peakKiB);
    }
    const double v = median(velmoraTimes), f = median(floorTimes);
    std::printf("start-up, median of %d runs, %d widgets each\n", runs, widgets);
    std::printf("  velmora : %8.1f ms   peak %7.1f MiB\n", v * 1e3, velmoraPeak / 1024.0);
    std::printf("  floor   : %8.1f ms   peak %7.1f MiB\n", f * 1e3, floorPeak / 1024.0);
    std::printf("  ratio   : %8.2f x time, %.2f x memory (aim: time within 1.5 x)\n", v / f,
                double(velmoraPeak) / double(floorPeak));
    return 0;
}
