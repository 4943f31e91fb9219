#include "app/Startup.h"

#include "app/StartupPhases.h"
#include "app/Unit1.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "platform/Application.h"
#include "platform/Display.h"
#include "platform/ErrorBox.h"
#include "platform/ProgramIdentity.h"
#include "platform/Services.h"
#include "storage/TextFile.h"

#include "VelmoraVersion.h"

#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace velmora {

ProgramWindows::ProgramWindows(const WindowServices &services) {
    form1 = std::make_unique<T_Form1>(services);
    form2 = new TForm2(form1.get(), services);
    form3 = new TForm3(form1.get(), services);
    form1->setDialogs(form2, form3);
    StartupPhases::mark("dialogs");
    // A text that cannot be read is reported, and start-up goes on with the texts the dialogs
    // have by then.
    guarded(services.errorReport(), [this] { form1->LoadDialogTexts(); });
    StartupPhases::mark("dialog texts");
}

ProgramWindows::~ProgramWindows() = default;

int runWindows(ProgramWindows &windows) {
    // The program ends when the main window has closed, whatever dialogs are shown. exit() ends
    // the loop without asking the other windows to close, which the dialogs would refuse.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(
        windows.form1.get(), &T_Form1::closed, qApp, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    windows.form1->show();
    return QCoreApplication::exec();
}

namespace {

// The one line the window leaves on standard error when it has no display.
void sayNoDisplay(const QString &why) {
    const QString line = QCoreApplication::translate("velmora::Startup",
                                                     "velmora: cannot show the window: %1; the "
                                                     "commands need no display (velmora --help).")
                             .arg(why);
    std::fputs(line.toLocal8Bit().append('\n').constData(), stderr);
}

// While the application object connects to the window system, Qt's messages are held back: a
// connection refused all the same (by the server's access control, say) ends the program with
// our line instead of Qt's plug-in text and an abort. Once connected, they are passed on.
struct HeldMessages {
    static std::vector<std::pair<QtMsgType, QString>> &held() {
        static std::vector<std::pair<QtMsgType, QString>> messages;
        return messages;
    }
    static void hold(QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg) {
            sayNoDisplay(QCoreApplication::translate("velmora::Startup",
                                                     "the window system refused the connection"));
            std::_Exit(1);
        }
        held().emplace_back(type, message);
    }
    HeldMessages() : previous(qInstallMessageHandler(&hold)) {}
    ~HeldMessages() {
        qInstallMessageHandler(previous);
        for (const auto &[type, message] : std::exchange(held(), {})) {
            if (previous)
                previous(type, QMessageLogContext(), message);
        }
    }
    QtMessageHandler previous;
};

// The application object, made with Qt's messages held back.
std::unique_ptr<Application> connectToDisplay(int &argc, char **argv) {
    const HeldMessages holding;
    return std::make_unique<Application>(argc, argv);
}

} // namespace

void nameProgram() {
    // Organisation and application name place the user's data folder (AppLocalDataLocation:
    // ~/.local/share/Zorvel/Velmora), where LastFile.frm goes when the program's folder cannot be
    // written; the desktop file name ties the window to its desktop entry and icon.
    QCoreApplication::setOrganizationName(ProgramIdentity::organisation());
    QCoreApplication::setApplicationName(ProgramIdentity::name());
    QGuiApplication::setDesktopFileName(ProgramIdentity::desktopFileName());
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/app.xpm")));
    StartupPhases::mark("program's names");
}

int runProgram(int argc, char **argv) {
    // Decided before the application object exists, which would abort without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString noDisplay = Display::whyNone(arguments);
    if (!noDisplay.isEmpty()) {
        sayNoDisplay(noDisplay);
        return 1;
    }
    const std::unique_ptr<Application> application = connectToDisplay(argc, argv);
    nameProgram();
    ProgramWindows windows;
    // A form named on the command line opens as Open File would. Qt's own options are gone from
    // argv by now; the name keeps its bytes (TextFile::decodeName), and "-" is a file of that
    // name here, never standard input.
    if (argc > 1) {
        const QString fileName = TextFile::decodeName(QByteArray(argv[1]));
        windows.form1->openFormAtStart(TextFile::isStandardStream(fileName)
                                           ? QStringLiteral("./") + fileName
                                           : fileName);
    }
    return runWindows(windows);
}

} // namespace velmora
