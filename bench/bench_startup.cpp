// Start-up of Velmora against a floor: a bare Qt window holding the same number of plain widgets.
// Each start runs in a child process of its own, from before the application object to the
// window's first frame (its first painting, once the event loop has come back from it), so
// times and peak memory are those of one start. What the program leaves for after the first
// frame is timed too, and its memory and widgets count.
//
//   bench_startup                 the figures: each step before the first frame, then the totals
//   bench_startup --plain-window  a plain Qt window of 267 line edits, shown until it is closed:
//                                 the floor of the mapped-window comparison (bench/mapped_startup.sh)

#include "BenchSupport.h"

#include "app/Startup.h"
#include "app/StartupPhases.h"
#include "app/Unit1.h"
#include "platform/Application.h"
#include "platform/Services.h"

#include <QEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>
#include <map>
#include <string>

using namespace velmora;
using namespace velmora::bench;

namespace {

constexpr int MostPhases = 40;
constexpr int NameLength = 48;

// What a child sends back through its pipe: plain data only.
struct StartFigures {
    double firstFrame = 0; // seconds from before the application object to the first frame
    double settled = 0;    // the same to the end of the work left for after the first frame
    long peakKiB = 0;
    int widgets = 0;
    int phaseCount = 0;
    char phaseNames[MostPhases][NameLength] = {};
    double phaseEnds[MostPhases] = {}; // seconds
};

int g_argc = 1;
char g_name[] = "bench_startup";
char *g_argv[] = {g_name, nullptr};

// Waits for a window's first painting (of any of its widgets: a window covered by its panels
// paints none of its own), then for the event loop to come back from it, when the frame has gone
// to the screen, then once more for what was queued behind it.
class FirstFrame : public QObject {
public:
    FirstFrame(QWidget *window, std::function<void()> onFrame, std::function<void()> onSettled)
        : m_window(window), m_onFrame(std::move(onFrame)), m_onSettled(std::move(onSettled)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && !m_painted && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window) {
            m_painted = true;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_onFrame();
                // Zero-time work the first frame queued runs before this.
                QTimer::singleShot(0, this, [this] { m_onSettled(); });
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    std::function<void()> m_onFrame;
    std::function<void()> m_onSettled;
    bool m_painted = false;
};

// Calls done once the window has finished the work it left for after the first frame, looking
// at each turn of the event loop.
void waitForStart(T_Form1 *window, std::function<void()> done) {
    if (window->startFinished()) {
        done();
        return;
    }
    QTimer::singleShot(0, window, [window, done] { waitForStart(window, done); });
}

double nowSeconds(const QElapsedTimer &timer) {
    return double(timer.nsecsElapsed()) / 1e9;
}

StartFigures startVelmora(const QString &folder) {
    StartFigures figures;
    StartupPhases::start();
    QElapsedTimer timer;
    timer.start();
    Application app(g_argc, g_argv);
    StartupPhases::mark("application object");
    nameProgram();
    Services services;
    services.settingsFolder = folder;
    services.programFolder = folder;
    ProgramWindows windows(services);
    FirstFrame frame(
        windows.form1.get(),
        [&] {
            StartupPhases::mark("first frame");
            figures.firstFrame = nowSeconds(timer);
        },
        [&] { waitForStart(windows.form1.get(), [&] {
                  StartupPhases::mark("work after the first frame");
                  figures.settled = nowSeconds(timer);
                  QCoreApplication::exit(0);
              }); });
    windows.form1->show();
    StartupPhases::mark("show");
    app.exec();
    figures.peakKiB = peakKiB();
    figures.widgets = int(windows.form1->findChildren<QWidget *>().size()) + 1;
    for (const StartupPhases::Phase &phase : StartupPhases::phases()) {
        if (figures.phaseCount == MostPhases)
            break;
        std::strncpy(figures.phaseNames[figures.phaseCount], phase.name, NameLength - 1);
        figures.phaseEnds[figures.phaseCount] = double(phase.nsecs) / 1e9;
        ++figures.phaseCount;
    }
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
    FirstFrame frame(
        &window, [&] { figures.firstFrame = nowSeconds(timer); },
        [&] {
            figures.settled = nowSeconds(timer);
            QCoreApplication::exit(0);
        });
    window.show();
    app.exec();
    figures.peakKiB = peakKiB();
    figures.widgets = widgets;
    return figures;
}

// A plain window of as many line edits as the main window's line boxes, shown until closed.
int plainWindow(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Plain window"));
    window.resize(688, 477);
    for (int i = 0; i < 267; ++i) {
        auto *edit = new QLineEdit(&window);
        edit->setGeometry(4 + (i % 3) * 228, 4 + (i / 3) % 18 * 25, 224, 22);
        edit->setText(QString::number(i + 1));
    }
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], "--plain-window") == 0)
        return plainWindow(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    const QString folder = dir.path();
    const int runs = 7;
    std::vector<double> velmoraTimes, floorTimes, settledTimes;
    long velmoraPeak = 0, floorPeak = 0;
    int widgets = 0;
    // Each step's length, run by run, in the order of the first run.
    std::vector<std::string> steps;
    std::map<std::string, std::vector<double>> stepTimes;
    for (int i = 0; i < runs; ++i) {
        const StartFigures v = inChild<StartFigures>([&] { return startVelmora(folder); });
        widgets = v.widgets;
        const StartFigures f = inChild<StartFigures>([&] { return startFloor(widgets); });
        velmoraTimes.push_back(v.firstFrame);
        settledTimes.push_back(v.settled);
        floorTimes.push_back(f.firstFrame);
        velmoraPeak = std::max(velmoraPeak, v.peakKiB);
        floorPeak = std::max(floorPeak, f.peakKiB);
        double previous = 0;
        for (int p = 0; p < v.phaseCount; ++p) {
            const std::string name = v.phaseNames[p];
            if (!stepTimes.count(name))
                steps.push_back(name);
            stepTimes[name].push_back(v.phaseEnds[p] - previous);
            previous = v.phaseEnds[p];
        }
    }
    const double v = median(velmoraTimes), f = median(floorTimes);
    std::printf("start-up, median of %d runs, %d widgets each\n", runs, widgets);
    std::printf("  step by step, from before the application object (median ms):\n");
    for (const std::string &step : steps)
        std::printf("    %-30s %8.2f\n", step.c_str(), median(stepTimes[step]) * 1e3);
    std::printf("  velmora : %8.1f ms to the first frame, %.1f ms with the work after it;"
                " peak %.1f MiB\n",
                v * 1e3, median(settledTimes) * 1e3, velmoraPeak / 1024.0);
    std::printf("  floor   : %8.1f ms to the first frame;  peak %.1f MiB\n", f * 1e3,
                floorPeak / 1024.0);
    std::printf("  ratio   : %8.2f x time, %.2f x memory (aim: within 1.5 x each)\n", v / f,
                double(velmoraPeak) / double(floorPeak));
    return 0;
}
