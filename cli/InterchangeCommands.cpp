/*
 * Carries facts between forms and other formats: import brings a file into a form, while pad,
 * appstream and winget write one out. Each command's declare names its options, and its run checks
 * them, reads the input and fills a request for the use cases, whose report printReport turns into
 * the exit status. Import to a new form is the exception and writes its files itself. Commands
 * with exactly one input and one -o go through runFromTo; import --into and appstream check their
 * arguments themselves.
 */
#include "cli/InterchangeCommands.h"

#include "cli/FactChanges.h"
#include "cli/FactsFiles.h"
#include "cli/SiteReports.h"
#include "document/ChannelExports.h"
#include "document/FormDocument.h"
#include "document/ImportFacts.h"
#include "document/Outputs.h"
#include "document/PadExport.h"
#include "interchange/PadExport.h"
#include "model/Placeholders.h"
#include "model/SiteText.h"
#include "platform/Errors.h"
#include "storage/FileNoEx.h"
#include "storage/FormFile.h"
#include "storage/FormLock.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

#include <functional>

namespace velmora::cli {

namespace {

// Gives the free functions below a tr() with the context "InterchangeCommands". Translations are
// looked up by this context, so renaming it would lose them.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(InterchangeCommands)
};

QString outputOption() {
    return QStringLiteral("output");
}

QString strictOption() {
    return QStringLiteral("strict");
}

// For import this option names a form, for appstream a metainfo file, so each command declares it
// with its own description.
QString intoOption() {
    return QStringLiteral("into");
}

QString categoriesOption() {
    return QStringLiteral("categories");
}

QString metadataLicenseOption() {
    return QStringLiteral("metadata-license");
}

QString localeOption() {
    return QStringLiteral("locale");
}

void declareCategories(QCommandLineParser &parser) {
    parser.addOption(QCommandLineOption(
        categoriesOption(),
        Texts::tr("The category file of the form, instead of the one beside it (a form on "
                  "standard input has none)."),
        QStringLiteral("FILE.col")));
}

void declareFacts(QCommandLineParser &parser) {
    parser.addPositionalArgument(QStringLiteral("FACTS"),
                                 Texts::tr("The form (or PAD or AppStream file) with the facts."),
                                 QStringLiteral("FACTS.frm"));
}

// The caller supplies the description and the value's name, since -o means a form, a PAD file, a
// metainfo file or, for winget, a folder.
void declareOutput(QCommandLineParser &parser, const QString &what, const QString &valueName) {
    parser.addOption(QCommandLineOption({QStringLiteral("o"), outputOption()}, what, valueName));
}

// Refuses to write any of outputs over a file the facts of input are read from (a form's
// category file too); the input is then left as it was.
void refuseToWriteOverInput(const QString &input, const QStringList &outputs,
                            const QString &categoryFile = QString()) {
    // An empty refusal means that no output clashes with a file that was read. The throw ends the
    // work, and the caller's handler turns it into ExitFailed, so this has to run before the first
    // write.
    if (const QString refusal = UseCases::Outputs::writesOverInput(
            outputs, FactsFiles::filesRead(input, categoryFile));
        !refusal.isEmpty())
        throw PlatformError(refusal);
}

// The facts of the input, with what its reader noted told as warnings.
Facts readFacts(const QString &input, Console &console, const QString &categoryFile) {
    QStringList warnings;
    const Facts facts = FactsFiles::read(input, &warnings, categoryFile);
    for (const QString &warning : std::as_const(warnings))
        console.warn(warning);
    return facts;
}

// Imports the file into the form as "Import Facts ..." does: the texts, categories, before texts
// and grid labels of the lines it fills, what the reader noted told as warnings.
void importIntoForm(const QString &input, FormDocument &document, Console &console) {
    // The false leaves saving to the caller, which writes the form itself; importInto passes true
    // in the same place and does no writing of its own.
    const UseCases::Report report = UseCases::importFacts(document, {input, false, {}});
    for (const QString &warning : report.warnings)
        console.warn(warning);
}

// Runs a command from its one input file to the file given with -o: a usage error without them,
// a failure of the work told on standard error. The work gives the exit status.
int runFromTo(const QCommandLineParser &parser, Console &console, const QString &command,
              const std::function<int(const QString &input, const QString &output)> &work) {
    const QStringList files = parser.positionalArguments();
    // Comparing with 1 catches a missing -o as well as a repeated one, before any file is read.
    if (files.size() != 1 || parser.values(outputOption()).size() != 1) {
        console.usageError(
            Texts::tr("%1 needs one file and -o with the file to write (- for standard output)")
                .arg(command));
        return ExitUsage;
    }
    // --set NAME=TEXT with a NAME the facts do not know is a usage error, as set tells it.
    return console.guarded([&]() -> int {
        return work(files.constFirst(), parser.value(outputOption()));
    });
}

} // namespace

namespace ImportCommand {

QString description() {
    return Texts::tr(
        "Reads the facts of a PAD or AppStream file into a new form of the default layout, and "
        "writes the form and its category file beside it: both, or neither when one cannot be "
        "written. FILE.xml of - is read from standard input; FACTS.frm of - (or a named pipe or "
        "a device) gets the form alone, without its categories. With --into the facts are "
        "merged into an existing form as \"Import Facts ...\" does, and the form and its "
        "category file are saved.");
}

void declare(QCommandLineParser &parser) {
    declareOutput(parser, Texts::tr("The form file to write, or - for standard output."),
                  QStringLiteral("FACTS.frm"));
    parser.addOption(QCommandLineOption(
        intoOption(), Texts::tr("Merges the facts into this existing form instead."),
        QStringLiteral("FACTS.frm")));
    parser.addPositionalArgument(QStringLiteral("FILE"), Texts::tr("The PAD or AppStream file."),
                                 QStringLiteral("FILE.xml"));
}

// import FILE.xml --into FACTS.frm: the form opened, the file imported into it as Import Facts
// does, and the form saved with its categories.
int importInto(const QCommandLineParser &parser, Console &console) {
    const QStringList files = parser.positionalArguments();
    // run comes here whenever --into is set, so an -o given along with it is caught at this point,
    // as is a second --into.
    if (files.size() != 1 || parser.isSet(outputOption()) ||
        parser.values(intoOption()).size() != 1) {
        console.usageError(Texts::tr("import needs one file and either -o or --into once"));
        return ExitUsage;
    }
    const QString form = parser.value(intoOption());
    if (TextFile::isStandardStream(form)) {
        console.usageError(Texts::tr("--into names a form file to change, not -"));
        return ExitUsage;
    }
    try {
        const QString &input = files.constFirst();
        // Both files that saving writes are compared with the input, so a form cannot be imported
        // into itself. This happens before the lock is taken and the form opened.
        refuseToWriteOverInput(input, {form, categoryFileName(form)});
        // The lock object lives until the try block is left, so opening, importing and saving all
        // happen while it exists. Taken after open, it would leave a gap in which the form could
        // change between being read and being saved.
        const FormLock lock(form);
        FormDocument document;
        document.start();
        document.open(form);
        // Both remarks are about the form as it was opened, so they are told before the import
        // changes it; an empty text means there is nothing to say.
        if (!document.recovered().isEmpty())
            console.warn(document.recovered());
        if (const QString shortForm = FormFile::shortFormWarning(form, document.heldRows() + 1);
            !shortForm.isEmpty())
            console.warn(shortForm);
        // The true asks importFacts to save the form as well, so there is no separate write here;
        // its report decides the exit status.
        return printReport(UseCases::importFacts(document, {input, true, {}}), console);
    } catch (const PlatformError &error) {
        console.error(error);
        return ExitFailed;
    }
}

int run(const QCommandLineParser &parser, Console &console) {
    // Has to come before runFromTo, which insists on an -o that --into excludes.
    if (parser.isSet(intoOption()))
        return importInto(parser, console);
    return runFromTo(
        parser, console, QStringLiteral("import"),
        [&console](const QString &input, const QString &output) {
            // A pipe, a device or standard output has no folder for a category file beside it.
            const bool formAlone = TextFile::writesDirectly(output);
            const QString categories = categoryFileName(output);
            // The category file is checked only when it will be written. For a pipe, a device or
            // standard output there is one output, and a category name derived from it means
            // nothing.
            refuseToWriteOverInput(input, formAlone ? QStringList{output}
                                                    : QStringList{output, categories});
            // A new form, then the import, as New File and "Import Facts ..." in the window.
            FormDocument document;
            document.start();
            importIntoForm(input, document, console);
            // The import fills the document's fields, while both branches below write its grid, so
            // the fields must be carried over before the grid is used.
            document.fieldsToGrid();
            const Facts facts = document.facts();
            if (!formAlone) {
                // One call saves the form and its category file, which is what lets both be
                // written or neither; two separate writes could not promise that.
                FormFile::saveWithCategories(output, document.grid(), facts.categories());
                return int(ExitWritten);
            }
            TextFile::writeFile(output, FormFile::write(document.grid()));
            // Told only when something is lost: if the import left the categories as a new form
            // has them, the form alone is complete and no warning appears.
            if (facts.categories() != Facts::defaults().categories())
                console.warn(Texts::tr("%1 gets the form without its categories, which only a "
                                       "category file beside a form file holds.")
                                 .arg(Console::outputName(output)));
            return int(ExitWritten);
        });
}

} // namespace ImportCommand

namespace PadCommand {

QString description() {
    return Texts::tr(
        "Writes a PAD 4.0 file of the facts of a form (or of a PAD or AppStream file) and names "
        "on standard error each PAD rule the facts break; the file is written all the same. "
        "With --strict a broken rule makes the exit status 1. --set and --installer change the "
        "facts for this run only. FACTS of - is read from standard input, -o - writes standard "
        "output; a form on standard input has no category file beside it: give it with "
        "--categories.");
}

void declare(QCommandLineParser &parser) {
    declareOutput(parser, Texts::tr("The PAD file to write, or - for standard output."),
                  QStringLiteral("pad.xml"));
    parser.addOption(QCommandLineOption(
        strictOption(), Texts::tr("Fails (exit status 1) when any PAD rule is broken.")));
    FactChanges::declareSet(parser);
    FactChanges::declareInstaller(parser);
    parser.addOption(QCommandLineOption(
        categoriesOption(),
        Texts::tr("The category file of the form, instead of the one beside it (a form on "
                  "standard input has none)."),
        QStringLiteral("FILE.col")));
    parser.addPositionalArgument(QStringLiteral("FACTS"),
                                 Texts::tr("The form (or PAD or AppStream file) with the facts."),
                                 QStringLiteral("FACTS.frm"));
}

int run(const QCommandLineParser &parser, Console &console) {
    const bool strict = parser.isSet(strictOption());
    FactChanges changes;
    // Checked ahead of runFromTo, so a malformed --set word is refused before any file is read.
    if (!FactChanges::parse({}, parser, console, changes))
        return ExitUsage;
    const QString categories = parser.value(categoriesOption());
    // The work holds changes and categories by reference, which is sound because runFromTo calls
    // it before returning; it must not be kept for later.
    return runFromTo(parser, console, QStringLiteral("pad"),
                     [&console, strict, &changes, &categories](const QString &input,
                                                               const QString &output) {
                         refuseToWriteOverInput(input, {output}, categories);
                         QStringList warnings;
                         // Read here and not through readFacts, because the strict check below
                         // needs the list of warnings itself.
                         const Facts facts = FactsFiles::read(input, &warnings, categories);
                         for (const QString &warning : std::as_const(warnings))
                             console.warn(warning);
                         // A PAD file from a form whose categories are missing lacks the
                         // elements its lines of pages "Another" hold.
                         if (strict &&
                             warnings.contains(FactsFiles::missingCategoriesWarning(input))) {
                             console.fail(Texts::tr("Nothing is written: the form's categories "
                                                    "are missing (--strict)"));
                             // The cast makes both returns of the lambda an int; without a
                             // declared return type, an enum here and the int of printReport would
                             // not compile together.
                             return int(ExitFailed);
                         }
                         UseCases::PadRequest request;
                         request.facts = changes.appliedTo(facts);
                         request.output = output;
                         request.outputName = Console::outputName(output);
                         // This is -1 when no installer was given, which the request must be able
                         // to tell from a real size.
                         request.installerBytes = changes.installerBytes();
                         request.strict = strict;
                         return printReport(UseCases::exportPad(request), console);
                     });
}

} // namespace PadCommand

namespace AppStreamCommand {

QString description() {
    return Texts::tr(
        "Writes an AppStream metainfo file of a desktop application from the facts of a form (or "
        "of a PAD or AppStream file), for the software centres: ID, name, summary, description, "
        "developer, licences, web addresses, screenshot, the release with its \"Changes\" line, "
        "and a content rating. Each rule the facts break is named on standard error and the file "
        "written all the same; with --strict a broken rule makes the exit status 1. Without -o "
        "the file goes to standard output. With --into the release is added at the top of an "
        "existing metainfo file's releases, and every other byte of it stays as it was.");
}

void declare(QCommandLineParser &parser) {
    declareOutput(parser, Texts::tr("The metainfo file to write, or - for standard output."),
                  QStringLiteral("FILE"));
    parser.addOption(QCommandLineOption(
        intoOption(), Texts::tr("Adds the release to this existing metainfo file instead."),
        QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(
        metadataLicenseOption(),
        Texts::tr("The licence of the metainfo file itself (default %1).")
            .arg(AppStream::defaultMetadataLicense()),
        QStringLiteral("SPDX")));
    parser.addOption(QCommandLineOption(
        strictOption(), Texts::tr("Fails (exit status 1) when any AppStream rule is broken.")));
    FactChanges::declareSet(parser);
    FactChanges::declareInstaller(parser);
    declareCategories(parser);
    declareFacts(parser);
}

int run(const QCommandLineParser &parser, Console &console) {
    const QStringList files = parser.positionalArguments();
    const bool into = parser.isSet(intoOption());
    // runFromTo does not fit here because -o may be left out. Each option may therefore occur at
    // most once, and --into and -o exclude each other, since both would name the file to write.
    if (files.size() != 1 || parser.values(outputOption()).size() > 1 ||
        parser.values(intoOption()).size() > 1 || (into && parser.isSet(outputOption()))) {
        console.usageError(
            Texts::tr("appstream needs one file, and -o or --into at most once (not both)"));
        return ExitUsage;
    }
    // "--into a.xml" gives a.xml, "-o b.xml" gives b.xml, and neither option gives "-", standard
    // output. Only the first case needs an existing file, which is why "-" is refused below for
    // --into alone.
    const QString output = into ? parser.value(intoOption())
                                : parser.isSet(outputOption()) ? parser.value(outputOption())
                                                               : QStringLiteral("-");
    if (into && TextFile::isStandardStream(output)) {
        console.usageError(Texts::tr("--into names a metainfo file to change, not -"));
        return ExitUsage;
    }
    FactChanges changes;
    if (!FactChanges::parse({}, parser, console, changes))
        return ExitUsage;
    const QString categories = parser.value(categoriesOption());
    // appliedTo can raise UnknownLineError for a --set name the facts do not know; guarded makes
    // that a usage error and other platform failures ExitFailed.
    return console.guarded([&]() -> int {
        const QString &input = files.constFirst();
        // With --into the output is the existing metainfo file, so taking the facts from that same
        // file is refused too.
        refuseToWriteOverInput(input, {output}, categories);
        UseCases::AppStreamRequest request;
        // The facts are read and the reader's warnings told first; the changes then go into the
        // copy in memory and leave the input as it was.
        request.facts = changes.appliedTo(readFacts(input, console, categories));
        request.output = output;
        request.outputName = Console::outputName(output);
        // Tells the use case whether output is a file to add the release to or one to write whole.
        request.into = into;
        request.factsFiles = FactsFiles::filesRead(input, categories);
        // Without the option the request keeps the licence it starts with, so an empty text does
        // not replace it.
        if (parser.isSet(metadataLicenseOption()))
            request.metadataLicense = parser.value(metadataLicenseOption());
        request.strict = parser.isSet(strictOption());
        return printReport(UseCases::exportAppStream(request), console);
    });
}

} // namespace AppStreamCommand

namespace WingetCommand {

QString description() {
    return Texts::tr(
        "Writes the winget manifest of the facts' version into DIR (made when missing): the "
        "version file, the installer file and the default locale's file, named after the "
        "package identifier, all three or none. The installer's SHA-256 and type are taken from "
        "FILE, its address from the download line. Each manifest rule the facts break is named "
        "on standard error and the files written all the same; with --strict a broken rule "
        "writes nothing and makes the exit status 1.");
}

void declare(QCommandLineParser &parser) {
    declareOutput(parser, Texts::tr("The folder of the manifest's files."), QStringLiteral("DIR"));
    FactChanges::declareInstaller(parser);
    parser.addOption(QCommandLineOption(
        localeOption(),
        Texts::tr("The language of the texts (default %1).").arg(Winget::defaultLocale()),
        QStringLiteral("L")));
    parser.addOption(QCommandLineOption(
        strictOption(), Texts::tr("Fails (exit status 1) when any manifest rule is broken.")));
    FactChanges::declareSet(parser);
    declareCategories(parser);
    declareFacts(parser);
}

int run(const QCommandLineParser &parser, Console &console) {
    FactChanges changes;
    if (!FactChanges::parse({}, parser, console, changes))
        return ExitUsage;
    // parse accepts a missing installer because the other commands can do without one; winget
    // cannot, since the manifest's SHA-256 and type are taken from that file.
    if (changes.installer.isEmpty()) {
        console.usageError(Texts::tr("winget needs --installer with the installer file"));
        return ExitUsage;
    }
    const QString categories = parser.value(categoriesOption());
    return runFromTo(parser, console, QStringLiteral("winget"),
                     [&](const QString &input, const QString &folder) {
                         // The folder is known only once runFromTo has settled -o, so this usage
                         // error is told within the work, before the facts are read. Three files
                         // cannot go to one stream.
                         if (TextFile::isStandardStream(folder)) {
                             console.usageError(Texts::tr("-o names a folder for winget, not -"));
                             return int(ExitUsage);
                         }
                         UseCases::WingetRequest request;
                         request.facts = changes.appliedTo(readFacts(input, console, categories));
                         request.installer = changes.installer;
                         request.folder = folder;
                         // The manifest's file names follow from the package identifier in the
                         // facts, so there is no single output to compare with the input here; the
                         // files read are passed on with the request instead.
                         request.factsFiles = FactsFiles::filesRead(input, categories);
                         if (parser.isSet(localeOption()))
                             request.locale = parser.value(localeOption());
                         // Strict goes further here than for pad or appstream: a broken rule then
                         // keeps the manifest from being written, as well as making the exit
                         // status 1.
                         request.strict = parser.isSet(strictOption());
                         return printReport(UseCases::exportWinget(request), console);
                     });
}

} // namespace WingetCommand

} // namespace velmora::cli
