#include "cli/InterchangeCommands.h"

#include "cli/FactsFiles.h"
#include "document/SiteText.h"
#include "interchange/PadExport.h"
#include "platform/Errors.h"
#include "storage/CategoryFile.h"
#include "storage/FileNoEx.h"
#include "storage/FormFile.h"

#include <QCoreApplication>

#include <functional>

namespace velmora::cli {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(InterchangeCommands)
};

QString outputOption() {
    return QStringLiteral("output");
}

void declareOutput(QCommandLineParser &parser, const QString &what, const QString &valueName) {
    parser.addOption(QCommandLineOption({QStringLiteral("o"), outputOption()}, what, valueName));
}

// Runs a command from its one input file to the file given with -o: a usage error without them,
// a failure of the work told on standard error.
int runFromTo(const QCommandLineParser &parser, Console &console, const QString &command,
              const std::function<void(const QString &input, const QString &output)> &work) {
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1 || parser.values(outputOption()).size() != 1) {
        console.usageError(
            Texts::tr("%1 needs one file and -o with the file to write.").arg(command));
        return ExitUsage;
    }
    try {
        work(files.constFirst(), parser.value(outputOption()));
    } catch (const PlatformError &error) {
        console.fail(error.message());
        return ExitFailed;
    }
    return ExitWritten;
}

} // namespace

namespace ImportCommand {

void declare(QCommandLineParser &parser) {
    parser.setApplicationDescription(
        Texts::tr("Reads the facts of a PAD or AppStream file into a new form of the default "
                  "layout, with its category file beside it."));
    declareOutput(parser, Texts::tr("The form file to write."), QStringLiteral("FACTS.frm"));
    parser.addPositionalArgument(QStringLiteral("FILE"), Texts::tr("The PAD or AppStream file."),
                                 QStringLiteral("FILE.xml"));
}

int run(const QCommandLineParser &parser, Console &console) {
    return runFromTo(parser, console, QStringLiteral("import"),
                     [](const QString &input, const QString &output) {
                         const Facts facts = FactsFiles::read(input);
                         FormFile::save(output, SiteText::newForm(facts));
                         CategoryFile::save(categoryFileName(output), facts.categories());
                     });
}

} // namespace ImportCommand

namespace PadCommand {

void declare(QCommandLineParser &parser) {
    parser.setApplicationDescription(
        Texts::tr("Writes a PAD 4.0 file of the facts of a form (or of a PAD or AppStream file) "
                  "and names on standard error every value a download site would reject."));
    declareOutput(parser, Texts::tr("The PAD file to write."), QStringLiteral("pad.xml"));
    parser.addPositionalArgument(QStringLiteral("FACTS"),
                                 Texts::tr("The form (or PAD or AppStream file) with the facts."),
                                 QStringLiteral("FACTS.frm"));
}

int run(const QCommandLineParser &parser, Console &console) {
    return runFromTo(parser, console, QStringLiteral("pad"),
                     [&console](const QString &input, const QString &output) {
                         const QList<RuleBreak> broken =
                             writePadFile(output, FactsFiles::read(input));
                         for (const RuleBreak &rule : broken)
                             console.note(output + QStringLiteral(": ") + rule.message());
                     });
}

} // namespace PadCommand

} // namespace velmora::cli
