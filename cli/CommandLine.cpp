/*
 * Decides whether the process arguments ask for a command or for the window, and carries a command
 * through to its exit status. One constant table drives the lookup of names, the help texts and
 * the call of each command, so a new row reaches all three. isCommandLine makes the choice from
 * the first argument alone. run then reads the options before the command word, finds its row and
 * hands the rest to runCommand, which parses it with the options the row declares and calls the
 * row's function. The Console made in run goes along by reference and carries the quiet setting
 * with it.
 */
#include "cli/CommandLine.h"

#include "cli/Console.h"
#include "cli/ExportCommand.h"
#include "cli/InterchangeCommands.h"
#include "cli/LayoutCommand.h"
#include "cli/ProblemsCommand.h"
#include "cli/ReleaseCommands.h"
#include "platform/Files.h"
#include "platform/ProgramIdentity.h"
#include "storage/TextFile.h"

#include "VelmoraVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>


namespace velmora::cli {

namespace {

// Gives tr the context "CommandLine", the same one the table's QT_TRANSLATE_NOOP entries are
// marked with. With another context here, Texts::tr(command.summary) would find no translation and
// show the source text.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Every help text fits a terminal of this many columns.
constexpr int HelpWidth = 80;

struct Command {
    const char *name;
    // An empty text still counts as one form: the bare command name.
    const char *usage;   // the arguments after the name, one line for each form of the command
    const char *summary; // for the program's help; translated in the context "CommandLine"
    const char *example; // a whole command line
    // May be null, and commandHelp tests for it. declare and run are called without a test, so
    // every row needs both.
    QString (*description)(); // for the command's own help; the summary when there is none
    // Called for parsing and again for the command's help, so the options shown are the options
    // accepted.
    void (*declare)(QCommandLineParser &parser);
    // The result becomes the exit status of the process.
    int (*run)(const QCommandLineParser &parser, Console &console);
};

// Declared ahead of the table because the table holds the address of printHelp, which itself reads
// the table through findCommand and programHelp.
QString programHelp();
QString commandHelp(const Command &command);
int printHelp(const QCommandLineParser &parser, Console &console);
int printVersion(const QCommandLineParser &parser, Console &console);

// The declaration only feeds the help text: the parser does not limit how many words are given, so
// printHelp counts them itself.
void declareHelp(QCommandLineParser &parser) {
    parser.addPositionalArgument(QStringLiteral("COMMAND"),
                                 Texts::tr("The command whose help is shown."),
                                 QStringLiteral("[COMMAND]"));
}

// Stands in the table where a command has no options of its own, since declare must not be null.
void declareNothing(QCommandLineParser &) {}

// Every command: one row each.
constexpr Command commands[] = {
    {"export",
     "FORM.frm -o OUT.txt [--set NAME=TEXT]...\n"
     "--facts FACTS LAYOUT.frm... -o DIR [--strict]",
     QT_TRANSLATE_NOOP("CommandLine",
                       "Writes a form's own site text, or one LAYOUT.txt per layout in DIR filled "
                       "with the facts of FACTS (a form, PAD or AppStream file); -o - writes one "
                       "site text to standard output."),
     "velmora export --facts facts.frm sites/*.frm -o texts", &ExportCommand::description,
     &ExportCommand::declare, &ExportCommand::run},
    {"import", "FILE.xml -o FACTS.frm\nFILE.xml --into FACTS.frm",
     QT_TRANSLATE_NOOP("CommandLine",
                       "Writes a form of the default layout with the facts of a PAD or AppStream "
                       "file, and its category file beside it; --into merges them into a form."),
     "velmora import pad_file.xml -o facts.frm", &ImportCommand::description,
     &ImportCommand::declare, &ImportCommand::run},
    {"pad", "FACTS.frm -o pad.xml [--strict] [--set NAME=TEXT]...",
     QT_TRANSLATE_NOOP("CommandLine",
                       "Writes a PAD 4.0 file of the facts and names every PAD rule they break; "
                       "with --strict a broken rule fails the command."),
     "velmora pad facts.frm -o pad_file.xml --strict", &PadCommand::description,
     &PadCommand::declare, &PadCommand::run},
    {"appstream", "FACTS.frm [-o FILE] [--strict] [--set NAME=TEXT]...\n"
                  "FACTS.frm --into FILE.metainfo.xml",
     QT_TRANSLATE_NOOP("CommandLine",
                       "Writes an AppStream metainfo file of the facts for the software centres, "
                       "or adds the release to an existing one; names every rule they break."),
     "velmora appstream facts.frm -o example.zorvel.Tool.metainfo.xml",
     &AppStreamCommand::description, &AppStreamCommand::declare, &AppStreamCommand::run},
    {"winget", "FACTS.frm --installer FILE -o DIR [--strict] [--locale L]",
     QT_TRANSLATE_NOOP("CommandLine",
                       "Writes the winget manifest of the facts' version (three files) into DIR, "
                       "the checksum and type from the installer; names every rule broken."),
     "velmora winget facts.frm --installer dist/tool-2.1.exe -o manifests",
     &WingetCommand::description, &WingetCommand::declare, &WingetCommand::run},
    {"set", "FACTS.frm NAME=TEXT... [--installer FILE]",
     QT_TRANSLATE_NOOP("CommandLine",
                       "Changes lines of a form in place (NAME a line's name or number); "
                       "--installer sets its size."),
     "velmora set facts.frm AppVersion=2.1 35=2026-12-16", &SetCommand::description,
     &SetCommand::declare, &SetCommand::run},
    {"release", "FACTS.frm [NAME=TEXT...] [--installer FILE] [--strict]\n"
                "FACTS.frm [NAME=TEXT...] [--installer FILE] --check",
     QT_TRANSLATE_NOOP("CommandLine",
                       "Sets lines as set does and writes the texts of every site FACTS.sites "
                       "names, its PAD file and the form, all or nothing."),
     "velmora release facts.frm AppVersion=2.1",
     &ReleaseCommand::description, &ReleaseCommand::declare, &ReleaseCommand::run},
    {"problems", "FACTS.frm [--version-before VERSION]",
     QT_TRANSLATE_NOOP("CommandLine",
                       "Prints the form's problems, one a line: the line, what is wrong and how "
                       "to mend it; exit status 1 when there is any."),
     "velmora problems facts.frm", &ProblemsCommand::description, &ProblemsCommand::declare,
     &ProblemsCommand::run},
    {"layout", "SAMPLE -o SITE.frm [--wrap PATTERN] [--strict]",
     QT_TRANSLATE_NOOP("CommandLine",
                       "Writes a site's layout from the site's own text (one fact a line, \"Program "
                       "Name: ...\"), in its order with its labels and separators; - reads the "
                       "text from standard input."),
     "velmora layout site-form.txt -o sites/example.frm", &LayoutCommand::description,
     &LayoutCommand::declare, &LayoutCommand::run},
    {"help", "[COMMAND]",
     QT_TRANSLATE_NOOP("CommandLine", "Shows this help, or the help of a command."),
     "velmora help export", nullptr, &declareHelp, &printHelp},
    {"version", "", QT_TRANSLATE_NOOP("CommandLine", "Shows the version."), "velmora version",
     nullptr, &declareNothing, &printVersion},
};

// Exact, case-sensitive match: "export" is found, "Export" is not. The pointer is into the
// constant table and stays valid for the whole run. An unknown or empty name gives null, which run
// relies on when no word is left.
const Command *findCommand(const QString &name) {
    for (const Command &command : commands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

// Options that Qt's window classes take for themselves; they start the window.
bool isWindowOption(const QString &argument) {
    // Names stand without dashes, because the lookup below strips them first.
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
    // The caller has already checked for a leading dash; without one, the first letter would be
    // cut off. "--style=fusion" becomes "style=fusion" here and "style" after the next step, while
    // "-style" gives "style" at once.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    name = name.section(QLatin1Char('='), 0, 0);
    return names.contains(name);
}

// A word that the window opens as a form: a name ending in .frm, a path (the desktop passes
// absolute ones), or a file that is there.
bool isFormFileName(const QString &argument) {
    // Neither is a file to open in the window, so isCommandLine sends both to the command line,
    // where run reports them as unknown commands.
    if (argument.isEmpty() || TextFile::isStandardStream(argument))
        return false;
    // Spelling alone decides here, whether or not the file exists: a mistyped "sites/a.frm" still
    // goes to the window instead of being called an unknown command.
    if (argument.contains(QLatin1Char('/')) ||
        argument.endsWith(QLatin1String(".frm"), Qt::CaseInsensitive))
        return true;
    // Only a bare word without the .frm ending gets as far as asking the file system.
    return Files::status(argument).exists();
}

// These four spellings count before the command word. After it, the common options declare just -h
// and --help.
bool isHelp(const QString &argument) {
    return argument == QLatin1String("-h") || argument == QLatin1String("--help") ||
           argument == QLatin1String("-?") || argument == QLatin1String("--help-all");
}

bool isVersion(const QString &argument) {
    return argument == QLatin1String("-v") || argument == QLatin1String("--version");
}

// The same two spellings as CommonOptions::quiet, so the option works on either side of the
// command word.
bool isQuiet(const QString &argument) {
    return argument == QLatin1String("-q") || argument == QLatin1String("--quiet");
}

// The text in lines of at most HelpWidth columns, each starting with indent blanks; a word
// longer than a line stands alone on its line. Line breaks in the text are kept.
QString wrap(const QString &text, int indent) {
    const QString margin(indent, QLatin1Char(' '));
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line = margin;
        // Runs of blanks shrink to one, so text aligned in columns must not pass through here;
        // programHelp adds its usage and option tables unwrapped for that reason.
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The 1 is the blank before the word. With 70 columns filled, a word of 9 still fits
            // (70 + 1 + 9 = 80) and one of 10 starts a new line. The first test keeps an overlong
            // first word from leaving an empty line above it.
            if (line.size() > indent && line.size() + 1 + word.size() > HelpWidth) {
                lines << line;
                line = margin;
            }
            if (line.size() > indent)
                line += QLatin1Char(' ');
            line += word;
        }
        // An empty paragraph becomes an empty line without the margin, so no trailing blanks are
        // printed.
        lines << (line.size() > indent ? line : QString());
    }
    // The result ends with a line break of its own; a text that already ends with one gets an
    // empty line after it.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList usageLines(const Command &command) {
    QStringList lines;
    // Splitting an empty text gives one empty part, not none, so "version" still yields the line
    // "velmora version".
    const QStringList forms = QString::fromLatin1(command.usage).split(QLatin1Char('\n'));
    for (const QString &form : forms)
        lines << (QLatin1String("velmora ") + QLatin1String(command.name) +
                  (form.isEmpty() ? QString() : QLatin1Char(' ') + form));
    return lines;
}

// Follows the order of the table, so moving a row moves its entry in the help.
QString programHelp() {
    QString text = Texts::tr("Usage: velmora [FILE.frm]\n"
                             "       velmora [--quiet] COMMAND ARGUMENTS...\n"
                             "       velmora --help | --version\n"
                             "\n");
    text += wrap(Texts::tr("Without a command velmora starts its window, with FILE.frm opened "
                           "when one is given. A command needs no display and opens no window. "
                           "A file name - stands for standard input, and after -o for standard "
                           "output."),
                 0);
    text += Texts::tr("\nCommands:\n");
    for (const Command &command : commands) {
        const QStringList lines = usageLines(command);
        // 8 is the length of "velmora " with its blank, which usageLines puts before each form;
        // the two must change together.
        for (const QString &line : lines)
            text += QStringLiteral("  ") + line.mid(8) + QLatin1Char('\n');
        // The table holds the untranslated summary, so it is translated here, when the help is
        // built.
        text += wrap(Texts::tr(command.summary), 6);
        text += wrap(Texts::tr("Example:") + QLatin1Char(' ') + QLatin1String(command.example), 6);
    }
    text += Texts::tr("\n"
                      "Options:\n"
                      "  -h, --help     Shows this help; after a command, that command's help.\n"
                      "  -v, --version  Shows the version.\n"
                      "  -q, --quiet    Prints no warnings; errors are printed all the same.\n"
                      "\n");
    text += wrap(Texts::tr("Exit status: 0 when every file was written, 1 when any failed (each "
                           "failure on standard error), 2 for a usage error (the command line "
                           "was not understood)."),
                 0);
    return text;
}

// The common options of every command.
struct CommonOptions {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            Texts::tr("Shows this help.")};
    QCommandLineOption quiet{{QStringLiteral("q"), QStringLiteral("quiet")},
                             Texts::tr("Prints no warnings; errors are printed all the same.")};
    // The parser keeps copies of the options, so a temporary CommonOptions is enough for the help.
    // runCommand keeps its own object because it asks isSet about the same options later.
    void declare(QCommandLineParser &parser) const {
        parser.addOption(help);
        parser.addOption(quiet);
    }
};

// Sets up a parser just as runCommand does but parses nothing with it: it serves only to format
// the option list.
QString commandHelp(const Command &command) {
    QCommandLineParser parser;
    CommonOptions().declare(parser);
    command.declare(parser);
    // Qt's usage line names the executable's path; ours names the command's forms.
    QString options = parser.helpText();
    // Cuts the first line with its line break. Were there no line break, indexOf would give -1,
    // the count would be 0 and nothing would be cut.
    options.remove(0, options.indexOf(QLatin1Char('\n')) + 1);
    const QString head = Texts::tr("Usage:") + QLatin1Char(' ');
    // Sets further forms under the first one. The width follows the translated word: "Usage: " has
    // 7 characters, so the second form of "import" starts after 7 blanks.
    const QString indent = QLatin1Char('\n') + QString(head.size(), QLatin1Char(' '));
    QString text = head + usageLines(command).join(indent) + QStringLiteral("\n\n");
    text += wrap(command.description ? command.description() : Texts::tr(command.summary), 0);
    text += options;
    text += QLatin1Char('\n') +
            wrap(Texts::tr("Example:") + QLatin1Char(' ') + QLatin1String(command.example), 0);
    return text;
}

// Standard output whole, or the failure told: 1 when it could not be written (a full disk, a
// closed pipe), 0 when it was.
int printOut(const QString &text, Console &console) {
    // A PlatformError ends here as a message and an exit status. Help and version output both come
    // through this function, so a failed write is never reported as success.
    try {
        TextFile::writeFile(QStringLiteral("-"), text.toUtf8());
        return ExitWritten;
    } catch (const PlatformError &error) {
        console.error(error);
        return ExitFailed;
    }
}

int printHelp(const QCommandLineParser &parser, Console &console) {
    const QStringList names = parser.positionalArguments();
    // Checked before any lookup, so "help export pad" is a usage error and prints no help at all.
    if (names.size() > 1) {
        console.usageError(Texts::tr("help takes one command"));
        return ExitUsage;
    }
    if (names.isEmpty())
        return printOut(programHelp(), console);
    // "help" and "version" are rows like the others, so "velmora help help" works too.
    const Command *command = findCommand(names.constFirst());
    if (!command) {
        console.usageError(Texts::tr("unknown command '%1'").arg(names.constFirst()));
        return ExitUsage;
    }
    return printOut(commandHelp(*command), console);
}

// Shared by the version command and the --version option. The name and version are read from the
// application's static settings, so setProgramIdentity must have run before.
int printVersion(Console &console) {
    return printOut(QCoreApplication::applicationName() + QLatin1Char(' ') +
                        QCoreApplication::applicationVersion() + QLatin1Char('\n'),
                    console);
}

// The form the table needs: it refuses extra words, then leaves the printing to the other
// overload.
int printVersion(const QCommandLineParser &parser, Console &console) {
    if (!parser.positionalArguments().isEmpty()) {
        console.usageError(Texts::tr("version takes no arguments"));
        return ExitUsage;
    }
    return printVersion(console);
}

// The argument an unknown option came from, with its dashes.
QString unknownOption(const QCommandLineParser &parser, const QStringList &arguments) {
    // The parser reports names without dashes, so the loop searches the arguments for the spelling
    // the user typed. Only the first unknown name is told.
    const QString name = parser.unknownOptionNames().value(0);
    for (const QString &argument : arguments.sliced(1)) {
        // Words after a bare "--" are positional, so a match there would not be the option at
        // fault.
        if (argument == QLatin1String("--"))
            break;
        // Drops a value given with the option: "--colour=red" is compared and reported as
        // "--colour".
        const QString bare = argument.section(QLatin1Char('='), 0, 0);
        if (bare == QLatin1String("--") + name || bare == QLatin1Char('-') + name)
            return bare;
    }
    // Reached when no argument matches whole, as with joined short options: in "-qx" the unknown
    // name is "x", and "-x" is reported.
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

int runCommand(const Command &command, const QStringList &arguments, Console &console) {
    QCommandLineParser parser;
    const CommonOptions common;
    common.declare(parser);
    command.declare(parser);
    // parse is used rather than process, which would print its own message and end the program.
    // This way the error goes through the console and the status returns to the caller.
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty())
            console.usageError(Texts::tr("unknown option '%1'").arg(unknownOption(parser, arguments)));
        else
            console.usageError(parser.errorText());
        return ExitUsage;
    }
    // Only ever switched on: a -q given before the command has already set it in run and must not
    // be lost here.
    if (parser.isSet(common.quiet))
        console.quiet = true;
    // Tested before the command runs, so "velmora export --help" needs none of the command's
    // arguments. An unknown option beside it has already ended in a usage error above.
    if (parser.isSet(common.help))
        return printOut(commandHelp(command), console);
    return command.run(parser, console);
}

} // namespace

// False means the window is to start. Just the first argument after the program's name is looked
// at.
bool isCommandLine(const QStringList &arguments) {
    if (arguments.size() < 2)
        return false;
    const QString &first = arguments.at(1);
    // A lone "-" is not an option and falls through to the test of words. An option that is not
    // one of the window's goes to the command line, so a mistyped one is reported there.
    if (first.size() > 1 && first.startsWith(QLatin1Char('-')))
        return !isWindowOption(first);
    // A command's name wins over a file of the same name: "export" runs the command even beside a
    // file called export, while "./export" is a path and opens the window. A word that is neither
    // goes to the command line to be reported as unknown.
    return findCommand(first) || !isFormFileName(first);
}

// Keeps count and order, with the program's name at index 0, as isCommandLine and run expect.
QStringList decodeArguments(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << TextFile::decodeName(QByteArray(argv[i]));
    return arguments;
}

// Both setters are static, so no application object has to exist yet.
void setProgramIdentity() {
    QCoreApplication::setApplicationName(ProgramIdentity::name());
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
}

int run(const QStringList &arguments) {
    // Comes first because the version text is made from the name and version set here.
    setProgramIdentity();
    // A named pipe, /dev/stdin or a process substitution is read as any input is.
    const TextFile::StreamInputs streamInputs;
    Console console;
    // The program's own options come before the command.
    qsizetype next = 1;
    // Help and version are noted, not acted on at once, so an unknown option later in the row is
    // still an error and a command word after --help can be found.
    bool help = false;
    bool version = false;
    for (; next < arguments.size(); ++next) {
        const QString &argument = arguments.at(next);
        // The first word that is not an option ends the loop and is taken as the command. A lone
        // "-" counts as such a word; "--" does not, and is refused as an unknown option.
        if (argument.size() < 2 || !argument.startsWith(QLatin1Char('-')))
            break;
        if (isHelp(argument)) {
            help = true;
        } else if (isVersion(argument)) {
            version = true;
        } else if (isQuiet(argument)) {
            console.quiet = true;
        } else {
            console.usageError(Texts::tr("unknown option '%1'").arg(argument));
            return ExitUsage;
        }
    }
    // value gives an empty string past the end, which matches no row, so the lookup may come
    // before the check for a missing command.
    const Command *command = findCommand(arguments.value(next));
    // Help wins over version when both are given. With an unknown word after it, as in "--help
    // nosuch", the program's help is shown instead of an error.
    if (help)
        return printOut(command ? commandHelp(*command) : programHelp(), console);
    if (version)
        return printVersion(console);
    // Must come before the next test, which reads the word at next for its message.
    if (next >= arguments.size()) {
        console.usageError(Texts::tr("a command is missing"));
        return ExitUsage;
    }
    if (!command) {
        console.usageError(Texts::tr("unknown command '%1'").arg(arguments.at(next)));
        return ExitUsage;
    }
    // The command's parser reads its arguments as a program's: its name first.
    QStringList commandArguments{arguments.constFirst()};
    // For velmora -q export a.frm, next is 2 and the list becomes velmora, a.frm. The parser skips
    // the first entry, so without the program's name it would lose the first real argument.
    commandArguments += arguments.sliced(next + 1);
    return runCommand(*command, commandArguments, console);
}

} // namespace velmora::cli
