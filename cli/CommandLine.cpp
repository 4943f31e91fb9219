#include "cli/CommandLine.h"

#include "cli/Console.h"
#include "cli/ExportCommand.h"
#include "cli/InterchangeCommands.h"

#include "VelmoraVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace velmora::cli {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

struct Command {
    const char *name;
    const char *usage;   // the arguments after the name, one line for each form of the command
    const char *summary; // translated in the context "CommandLine"
    const char *example; // a whole command line
    void (*declare)(QCommandLineParser &parser);
    int (*run)(const QCommandLineParser &parser, Console &console);
};

// Every command: one row each.
constexpr Command commands[] = {
    {"export", "FORM.frm -o OUT.txt\n--facts FACTS.frm LAYOUT.frm... -o DIR",
     QT_TRANSLATE_NOOP("CommandLine",
                       "Writes a form's own site text, or one LAYOUT.txt per layout in DIR filled "
                       "with the facts of FACTS.frm; -o - writes one site text to standard "
                       "output."),
     "velmora export --facts facts.frm sites/*.frm -o texts", &ExportCommand::declare,
     &ExportCommand::run},
    {"import", "FILE.xml -o FACTS.frm",
     QT_TRANSLATE_NOOP("CommandLine",
                       "Writes a form of the default layout with the facts of a PAD or AppStream "
                       "file, and its category file beside it."),
     "velmora import pad_file.xml -o facts.frm", &ImportCommand::declare, &ImportCommand::run},
    {"pad", "FACTS.frm -o pad.xml",
     QT_TRANSLATE_NOOP("CommandLine",
                       "Writes a PAD 4.0 file of the facts and names every value a download "
                       "site's PAD check would reject."),
     "velmora pad facts.frm -o pad_file.xml", &PadCommand::declare, &PadCommand::run},
};

const Command *findCommand(const QString &name) {
    for (const Command &command : commands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

// Options that Qt's window classes take for themselves; they start the window.
bool isWindowOption(const QString &argument) {
    static const QStringList names{
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"),
        QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("geometry"),      QStringLiteral("qwindowicon"),
        QStringLiteral("icon"),          QStringLiteral("qwindowtitle"),
        QStringLiteral("title"),         QStringLiteral("reverse"),
        QStringLiteral("session"),       QStringLiteral("display"),
        QStringLiteral("name"),          QStringLiteral("style"),
        QStringLiteral("stylesheet"),    QStringLiteral("widgetcount"),
        QStringLiteral("nograb"),        QStringLiteral("dograb"),
        QStringLiteral("sync"),          QStringLiteral("visual"),
        QStringLiteral("testability")};
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    name = name.section(QLatin1Char('='), 0, 0);
    return names.contains(name);
}

bool isHelp(const QString &argument) {
    return argument == QLatin1String("-h") || argument == QLatin1String("--help") ||
           argument == QLatin1String("-?") || argument == QLatin1String("--help-all");
}

bool isVersion(const QString &argument) {
    return argument == QLatin1String("-v") || argument == QLatin1String("--version");
}

QString helpText() {
    QString text = Texts::tr("Usage: velmora [FILE.frm]\n"
                             "       velmora COMMAND ARGUMENTS...\n"
                             "\n"
                             "Without a command velmora starts its window, with FILE.frm opened "
                             "when one is given.\n"
                             "A command needs no display and opens no window.\n"
                             "\n"
                             "Commands:\n");
    for (const Command &command : commands) {
        const QStringList forms = QString::fromLatin1(command.usage).split(QLatin1Char('\n'));
        for (const QString &form : forms)
            text += QStringLiteral("  %1 %2\n").arg(QLatin1String(command.name), form);
        text += QStringLiteral("      %1\n").arg(Texts::tr(command.summary));
        text += QStringLiteral("      %1 %2\n")
                    .arg(Texts::tr("Example:"), QLatin1String(command.example));
    }
    text += Texts::tr("\n"
                      "Options:\n"
                      "  -h, --help     Shows this help; after a command, that command's help.\n"
                      "  -v, --version  Shows the version.\n"
                      "\n"
                      "Exit status: 0 when every file was written, 1 when any failed (each "
                      "failure on standard error), 2 for a usage error.\n");
    return text;
}

} // namespace

bool isCommandLine(const QStringList &arguments) {
    if (arguments.size() < 2)
        return false;
    const QString &first = arguments.at(1);
    if (findCommand(first))
        return true;
    // "-" alone is no option; an unknown option is a usage error of ours.
    return first.size() > 1 && first.startsWith(QLatin1Char('-')) && !isWindowOption(first);
}

void setProgramIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
}

int run(const QStringList &arguments) {
    setProgramIdentity();
    Console console;
    const QString first = arguments.value(1);
    if (isHelp(first)) {
        console.print(helpText());
        return ExitWritten;
    }
    if (isVersion(first)) {
        console.print(QCoreApplication::applicationName() + QLatin1Char(' ') +
                      QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return ExitWritten;
    }
    const Command *command = findCommand(first);
    if (!command) {
        console.usageError(first.startsWith(QLatin1Char('-'))
                               ? Texts::tr("Unknown option '%1'.").arg(first)
                               : Texts::tr("Unknown command '%1'.").arg(first));
        return ExitUsage;
    }

    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  Texts::tr("Shows this help."));
    parser.addOption(help);
    command->declare(parser);
    QStringList commandArguments = arguments;
    commandArguments.removeAt(1);
    if (!parser.parse(commandArguments)) {
        console.usageError(parser.errorText());
        return ExitUsage;
    }
    if (parser.isSet(help)) {
        // Qt's usage line names the executable's path; ours names the command's forms.
        QString text = parser.helpText();
        text.remove(0, text.indexOf(QLatin1Char('\n')));
        const QStringList forms = QString::fromLatin1(command->usage).split(QLatin1Char('\n'));
        QStringList usage;
        for (const QString &form : forms)
            usage << QStringLiteral("velmora %1 %2").arg(QLatin1String(command->name), form);
        const QString head = Texts::tr("Usage:") + QLatin1Char(' ');
        const QString indent = QLatin1Char('\n') + QString(head.size(), QLatin1Char(' '));
        console.print(head + usage.join(indent) + text +
                      QStringLiteral("\n%1 %2\n")
                          .arg(Texts::tr("Example:"), QLatin1String(command->example)));
        return ExitWritten;
    }
    return command->run(parser, console);
}

} // namespace velmora::cli
