#include "cli/ReleaseCommands.h"

#include "cli/FactChanges.h"
#include "cli/SiteReports.h"
#include "document/FormDocument.h"
#include "document/Placeholders.h"
#include "interchange/PadExport.h"
#include "platform/Errors.h"
#include "storage/FileNoEx.h"
#include "storage/FormFile.h"
#include "storage/SitesExport.h"
#include "storage/SitesFile.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora::cli {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(ReleaseCommands)
};

QString strictOption() {
    return QStringLiteral("strict");
}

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
    return FactChanges::parse(words.sliced(1), parser, console, changes);
}

// Whether the form's Line Order has a row for the line: only those rows go into the form file.
bool hasRow(const GridCells &grid, int key) {
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(GridColumn::Key, row).trimmed() == QString::number(key))
            return true;
    }
    return false;
}

// Opens the form, sets the lines and writes the form file alone, safely: its category file and
// site settings stay as they are. A line the form file has no row for would not be kept: the
// form is then refused before anything changes.
void changeForm(FormDocument &document, const QString &form, const FactChanges &changes) {
    document.start();
    document.open(form);
    if (changes.isEmpty())
        return;
    const QList<int> keys = changes.keys(document.facts());
    for (int key : keys) {
        if (!hasRow(document.grid(), key))
            throw PlatformError(Texts::tr("%1 has no row for line %2 in its Line Order, so the "
                                          "line cannot be kept there; nothing is changed")
                                    .arg(form)
                                    .arg(key));
    }
    const QStringList categories = document.facts().categories();
    changes.applyTo(document);
    document.bringGridUpToDate();
    // A line named for a fact keeps its name in the category file, written with the form.
    if (document.facts().categories() != categories)
        FormFile::saveWithCategories(form, document.grid(), document.facts().categories());
    else
        FormFile::save(form, document.grid());
}

// Writes the PAD file of the facts; each broken rule on standard error as pad names it. Gives
// how many rules broke.
int writePad(const QString &padFile, const QString &form, const Facts &facts, Console &console,
             bool strict) {
    if (TextFile::sameFile(padFile, form) || TextFile::sameFile(padFile, categoryFileName(form)))
        throw PlatformError(
            Texts::tr("%1 is a file the facts are read from and is not written over").arg(padFile));
    makeFolders(QFileInfo(padFile).path());
    const QList<RuleBreak> broken = writePadFile(padFile, Placeholders::expandFacts(facts));
    for (const RuleBreak &rule : broken) {
        const QString line = padFile + QStringLiteral(": ") + rule.message();
        if (strict)
            console.report(line);
        else
            console.warn(line);
    }
    return int(broken.size());
}

} // namespace

namespace SetCommand {

QString description() {
    return Texts::tr(
        "Changes lines of a form in place: each NAME=TEXT sets the line NAME (its name, such as "
        "AppVersion, or its number) to TEXT, and --installer sets line 28 (AppSize) to the "
        "file's size. The form file is written once, safely; its category file stays as it is. "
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
    if (changes.isEmpty()) {
        console.usageError(Texts::tr("set needs NAME=TEXT or --installer"));
        return ExitUsage;
    }
    try {
        FormDocument document;
        changeForm(document, form, changes);
        if (const QString shortForm = FormFile::shortFormWarning(form, document.heldRows() + 1);
            !shortForm.isEmpty())
            console.warn(shortForm);
        return ExitWritten;
    } catch (const UnknownLineError &error) {
        console.usageError(error.message());
        return ExitUsage;
    } catch (const PlatformError &error) {
        console.error(error);
        return ExitFailed;
    }
}

} // namespace SetCommand

namespace ReleaseCommand {

QString description() {
    return Texts::tr(
        "A new release: sets the lines as set does (and saves the form), then writes the text "
        "of every site that FACTS.sites beside the form names into its folder (made when "
        "missing), and its PAD file when it names one. A site that cannot be written does not "
        "stop the others; each is named on standard error and the exit status is 1. Each "
        "site's broken checks are named on standard error; the texts are written all the "
        "same, and with --strict the exit status is then 1.");
}

void declare(QCommandLineParser &parser) {
    FactChanges::declareInstaller(parser);
    parser.addOption(QCommandLineOption(
        strictOption(),
        Texts::tr("Fails (exit status 1) when a site's check or a PAD rule is broken.")));
    declareForm(parser);
}

int run(const QCommandLineParser &parser, Console &console) {
    QString form;
    FactChanges changes;
    if (!readArguments(parser, console, QStringLiteral("release"), form, changes))
        return ExitUsage;
    const bool strict = parser.isSet(strictOption());
    try {
        // The sites are known before the form is changed: without them nothing is done.
        const QString sitesFile = SitesFile::fileFor(form);
        const SitesFile::Loaded loaded = SitesFile::load(sitesFile);
        if (!loaded.found) {
            console.fail(Texts::tr("%1 is missing: it names the sites to write (layout=FILE, "
                                   "one a line, and folder=FOLDER)")
                             .arg(sitesFile));
            return ExitFailed;
        }
        for (const Sites::Warning &warning : loaded.warnings)
            console.warn(sitesFile + QStringLiteral(": ") + warning.text());
        if (loaded.sites.layouts.isEmpty()) {
            console.fail(Texts::tr("%1 names no layout (layout=FILE, one a line)").arg(sitesFile));
            return ExitFailed;
        }
        if (loaded.sites.folder.isEmpty()) {
            console.fail(
                Texts::tr("%1 names no folder for the texts (folder=FOLDER)").arg(sitesFile));
            return ExitFailed;
        }

        FormDocument document;
        changeForm(document, form, changes);
        if (const QString shortForm = FormFile::shortFormWarning(form, document.heldRows() + 1);
            !shortForm.isEmpty())
            console.warn(shortForm);
        const Facts facts = document.facts();
        QList<Placeholders::Problem> problems;
        Placeholders::expandFacts(facts, &problems);
        reportPlaceholders(problems, console);

        bool failed = false;
        try {
            makeFolders(loaded.sites.folder);
        } catch (const PlatformError &error) {
            console.error(error);
            failed = true;
        }
        int broken = 0;
        if (!failed) {
            SitesExport sites(loaded.sites.layouts, loaded.sites.folder, facts);
            sites.writeAll();
            broken += reportSites(sites, console, strict, failed);
        }
        if (!loaded.sites.padFile.isEmpty()) {
            try {
                broken += writePad(loaded.sites.padFile, form, facts, console, strict);
            } catch (const PlatformError &error) {
                console.error(error);
                failed = true;
            }
        }
        const int checked = strictResult(broken, console, strict);
        return failed ? int(ExitFailed) : checked;
    } catch (const UnknownLineError &error) {
        console.usageError(error.message());
        return ExitUsage;
    } catch (const PlatformError &error) {
        console.error(error);
        return ExitFailed;
    }
}

} // namespace ReleaseCommand

} // namespace velmora::cli
