/*
 * Holds the two commands that change a form in place, set and release. Both read their arguments
 * through readArguments, which yields the form's name and the FactChanges. From there set hands
 * the name on to UseCases::setLines, while release opens the document itself and passes it to
 * UseCases::release. For release the order matters: the lock is taken before the form is opened
 * and kept until the report is printed, except with --check, which takes no lock.
 */
#include "cli/ReleaseCommands.h"

#include "cli/FactChanges.h"
#include "cli/SiteReports.h"
#include "document/FormDocument.h"
#include "document/Outputs.h"
#include "document/Release.h"
#include "document/Report.h"
#include "document/SetLines.h"
#include "platform/Errors.h"
#include "storage/CategoryFile.h"
#include "storage/FormFile.h"
#include "storage/FormLock.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

#include <optional>

namespace velmora::cli {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(ReleaseCommands)
};

QString strictOption() {
    return QStringLiteral("strict");
}

// Shared by both commands so that their help agrees. Declaring positional arguments only feeds the
// help text; the parser does not enforce them, which is why readArguments checks them itself.
void declareForm(QCommandLineParser &parser) {
    parser.addPositionalArgument(QStringLiteral("FACTS"), Texts::tr("The form with the facts."),
                                 QStringLiteral("FACTS.frm"));
    parser.addPositionalArgument(
        QStringLiteral("NAME=TEXT"),
        Texts::tr("Sets a line: NAME is its name, such as AppVersion, or its number."),
        QStringLiteral("[NAME=TEXT...]"));
}

// The form file and the changes of the command line; false after a usage error.
bool readArguments(const QCommandLineParser &parser, Console &console, const QString &command,
                   QString &form, FactChanges &changes) {
    // For set facts.frm AppVersion=2.0 the words are facts.frm and AppVersion=2.0: the first
    // becomes the form, the rest go to FactChanges::parse.
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty()) {
        console.usageError(Texts::tr("%1 needs a form file").arg(command));
        return false;
    }
    form = words.constFirst();
    if (TextFile::isStandardStream(form)) {
        console.usageError(
            Texts::tr("%1 changes a form file in place: give its name, not -").arg(command));
        return false;
    }
    // With a form name alone sliced(1) is an empty list, which is valid; each caller decides
    // whether having no changes is acceptable. The parser goes along because --installer is an
    // option and not one of the words.
    return FactChanges::parse(words.sliced(1), parser, console, changes);
}

QString checkOption() {
    return QStringLiteral("check");
}

} // namespace

namespace SetCommand {

QString description() {
    return Texts::tr(
        "Changes lines of a form in place: each NAME=TEXT sets the line NAME (its name, such as "
        "AppVersion, or its number) to TEXT, and --installer sets line 28 (AppSize) to the "
        "file's size. The form file is written once, safely, with its category file, as one set; "
        "another run changing the same form is waited for. "
        "A NAME that names no line changes nothing (exit status 2).");
}

void declare(QCommandLineParser &parser) {
    FactChanges::declareInstaller(parser);
    declareForm(parser);
}

int run(const QCommandLineParser &parser, Console &console) {
    QString form;
    FactChanges changes;
    if (!readArguments(parser, console, QStringLiteral("set"), form, changes))
        return ExitUsage;
    // Only set refuses an empty change: release still has the date line to set and the sites to
    // write.
    if (changes.isEmpty()) {
        console.usageError(Texts::tr("set needs NAME=TEXT or --installer"));
        return ExitUsage;
    }
    return console.guarded([&]() -> int {
        // Warnings come back through the callback while the work goes on, and do not alter the
        // exit status. ExitWritten is reached only when setLines returns without throwing.
        UseCases::setLines({form, changes.lines, changes.installer,
                            [&console](const QString &warning) { console.warn(warning); }});
        return ExitWritten;
    });
}

} // namespace SetCommand

namespace ReleaseCommand {

QString description() {
    return Texts::tr(
        "A new release: sets the lines as set does, the date line to today (in the format the "
        "line has) unless a NAME=TEXT sets it, and the size line from the installer (--installer, "
        "or installer= in FACTS.sites); then writes the text of every site that FACTS.sites "
        "beside the form names into its folder (made when missing), its PAD file when it names "
        "one, and the form with its category file. Everything is checked first and written all "
        "or nothing: a layout not read, a file that cannot be written or with --strict a broken "
        "check, placeholder, PAD rule or site setting leaves every file as it was (exit status "
        "1). Each finding is named on standard error, and so are the lines still holding the "
        "version before. --check does every check and writes nothing.");
}

void declare(QCommandLineParser &parser) {
    FactChanges::declareInstaller(parser);
    parser.addOption(QCommandLineOption(
        strictOption(), Texts::tr("Fails (exit status 1), writing nothing, when a site's check, a "
                                  "placeholder, a PAD rule or a site setting does not hold.")));
    parser.addOption(QCommandLineOption(
        checkOption(),
        Texts::tr("Does every check and names what it finds; writes nothing. The exit status is "
                  "the release's.")));
    declareForm(parser);
}

int run(const QCommandLineParser &parser, Console &console) {
    QString form;
    FactChanges changes;
    if (!readArguments(parser, console, QStringLiteral("release"), form, changes))
        return ExitUsage;
    // The form's name is not part of the request; release works on the document opened below.
    UseCases::ReleaseRequest request;
    request.lines = changes.lines;
    request.installer = changes.installer;
    request.strict = parser.isSet(strictOption());
    request.checkOnly = parser.isSet(checkOption());
    try {
        // --check writes nothing, and so finishes no release that a kill cut off: it names it.
        if (request.checkOnly) {
            // An empty text means no release was cut off. Otherwise the check ends here, before
            // the form is opened, with the failure named and ExitFailed.
            if (const QString cutOff = UseCases::Outputs::cutOff(form); !cutOff.isEmpty()) {
                console.fail(cutOff);
                return ExitFailed;
            }
        }
        // Declared outside the if so that the lock, once taken, lasts to the end of the try block.
        // Taking it before open matters: otherwise another run could change the form between the
        // reading here and the writing in release. It is released on return and also when an
        // exception leaves the block.
        std::optional<FormLock> lock;
        if (!request.checkOnly)
            lock.emplace(form);
        FormDocument document;
        document.start();
        document.open(form);
        // What open recovered is told as a warning only, and the release goes on with the document
        // as it now stands.
        if (!document.recovered().isEmpty())
            console.warn(document.recovered());
        // Comes after open because the row count is taken from the loaded document; with 30 held
        // rows the number passed is 31. Like the warning above, it does not stop the release.
        if (const QString shortForm = FormFile::shortFormWarning(form, document.heldRows() + 1);
            !shortForm.isEmpty())
            console.warn(shortForm);
        // The report decides the exit status, so findings that do not throw still reach the
        // caller; a PlatformError skips the report and ends as ExitFailed.
        return printReport(UseCases::release(document, request), console);
    } catch (const PlatformError &error) {
        console.error(error);
        return ExitFailed;
    }
}

} // namespace ReleaseCommand

} // namespace velmora::cli
