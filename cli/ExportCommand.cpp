/*
 * Turns forms into site texts: one form's own text or, with --facts, the text of each layout
 * filled from a separate facts source. run first checks options and file names against each other,
 * then reads and writes inside Console::guarded, so that a failure there becomes an exit status.
 * Three paths follow: a single form through formText, one layout to a single output through
 * layoutText, and a folder of layouts through UseCases::exportForAllSites. The first ends with
 * ExitWritten after its warnings; the other two give the status of printReport.
 */
#include "cli/ExportCommand.h"

#include "document/Outputs.h"

#include "cli/FactChanges.h"
#include "cli/FactsFiles.h"
#include "cli/SiteReports.h"
#include "document/ExportForAllSites.h"
#include "document/Findings.h"
#include "document/FormDocument.h"
#include "document/Report.h"
#include "model/SiteText.h"
#include "platform/Errors.h"
#include "storage/CategoryFile.h"
#include "storage/FormFile.h"
#include "storage/SiteSettingsFile.h"
#include "storage/SitesExport.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace velmora::cli::ExportCommand {

namespace {

// The command's texts for the user, translated in the context "ExportCommand".
class Texts {
    Q_DECLARE_TR_FUNCTIONS(ExportCommand)
};

// declare and run both take the option's name from here, so the two cannot drift apart; the static
// string is built once, on the first call.
const QString &outputOption() {
    static const QString name = QStringLiteral("output");
    return name;
}

const QString &factsOption() {
    static const QString name = QStringLiteral("facts");
    return name;
}

// Writes one site text where -o points: standard output for "-", a pipe or device into it, a
// file safely; never over the file it is made from.
void writeOutput(const QString &output, const QString &source, const QByteArray &bytes) {
    // Everything is set up before commit, the last call: the source is named through reads so that
    // the text cannot replace it, and missing folders are not to be made for a single text.
    UseCases::Outputs outputs;
    outputs.writeIntoStreams();
    outputs.makeMissingFolders(false);
    outputs.reads(source);
    outputs.add(output, bytes);
    outputs.commit();
}

const QString &strictOption() {
    static const QString name = QStringLiteral("strict");
    return name;
}

// A form's own site text, made as the window makes it after Open File: placeholders replaced and
// the form's site settings (FORM.site) applied. Standard input has neither categories nor
// settings beside it. The changes are typed into the form, for this run only.
SiteText::Made formText(const QString &form, const FactChanges &changes, Facts &facts) {
    // Without changes, a form on standard input needs no FormDocument: its categories are those of
    // empty bytes and its settings stay empty. run refuses changes together with "-", so the path
    // below gets a named form.
    if (TextFile::isStandardStream(form) && changes.isEmpty()) {
        const CellStore grid = FormFile::readForm(form);
        facts = Facts::fromForm(grid, CategoryFile::read(QByteArray()));
        return SiteText::make(grid, Preview::AllRows, facts, {});
    }
    FormDocument document;
    document.start();
    document.open(form);
    // The changes go into the document first, and the grid has to catch up with them before the
    // facts and the site text are taken below. Without changes the opened form is used as it
    // stands.
    if (!changes.isEmpty()) {
        changes.applyTo(document);
        document.bringGridUpToDate();
    }
    // Handed back through the parameter because run needs the same facts afterwards, to name each
    // placeholder with its line.
    facts = document.facts();
    return document.siteText();
}

// One layout's site text with the facts, with the layout's settings (LAYOUT.site) applied; the
// settings' warnings and its broken checks go into the report.
QByteArray layoutText(const QString &layout, const Facts &facts, UseCases::Report &report) {
    // These stay at their defaults for a layout from standard input, which has no name to find a
    // settings file by.
    SiteSettings settings;
    const QString name = UseCases::siteName(layout);
    if (!TextFile::isStandardStream(layout)) {
        const QString settingsFile = SiteSettingsFile::fileFor(layout);
        const SiteSettingsFile::Loaded loaded = SiteSettingsFile::load(settingsFile);
        // A warning reads as the site's name, a colon, the settings file's name without its
        // folder, a comma and the warning's own text, so it can be told apart when several sites
        // are reported together.
        for (const SiteSettings::Warning &warning : loaded.warnings)
            report.settingsWarnings << name + QStringLiteral(": ") +
                                           QFileInfo(settingsFile).fileName() +
                                           QStringLiteral(", ") + warning.text();
        settings = loaded.settings;
    }
    const SiteText::Made made = SiteText::forLayout(FormFile::readForm(layout), facts, settings);
    // namedAlready looks at the report as filled so far, so what run puts into it before calling
    // layoutText can keep a check from being listed a second time.
    for (const SiteSettings::CheckBreak &check : made.checks) {
        if (!UseCases::namedAlready(report, check))
            report.checks.append({name, check.text()});
    }
    return Preview::exportBytes(made.text);
}

} // namespace

QString description() {
    return Texts::tr(
        "Writes site texts. With one form: its own site text, the same as opening it, "
        "\"Send Line Order to Preview\" and \"Export to TextFile\". With --facts: one "
        "LAYOUT.txt per layout in the folder DIR, the same as \"Export for All Sites ...\" with "
        "the facts open; the facts come from a form, a PAD or an AppStream file, and DIR is "
        "made when missing. Each site's broken checks (LAYOUT.site) are named on standard "
        "error. The texts for DIR are checked first and written all or nothing: a layout not "
        "read, a text that cannot be written, or with --strict a broken check, placeholder or "
        "site setting writes none (exit status 1). One text to -o - or a pipe is written all "
        "the same, and with --strict the exit status is then 1. --set and --installer change the facts for this run only. With -o - the one site "
        "text goes to standard output; a FORM or FACTS of - is read from standard input.");
}

void declare(QCommandLineParser &parser) {
    parser.addOption(QCommandLineOption(
        {QStringLiteral("o"), outputOption()},
        Texts::tr("The text file for one form, the folder for the layouts' texts, or - for "
                  "standard output (one site text)."),
        QStringLiteral("OUT")));
    parser.addOption(QCommandLineOption(
        factsOption(),
        Texts::tr("Fills the layouts with the facts of this form, PAD or AppStream file (- for "
                  "standard input)."),
        QStringLiteral("FACTS")));
    FactChanges::declareSet(parser);
    FactChanges::declareInstaller(parser);
    parser.addOption(QCommandLineOption(
        strictOption(), Texts::tr("With --facts: fails (exit status 1) when a site's check is "
                                  "broken.")));
    parser.addPositionalArgument(QStringLiteral("FORM"),
                                 Texts::tr("The form, or with --facts the layouts."),
                                 QStringLiteral("FORM.frm | LAYOUT.frm..."));
}

int run(const QCommandLineParser &parser, Console &console) {
    // Every usage error is found before any file is read.
    const QStringList files = parser.positionalArguments();
    if (!parser.isSet(outputOption())) {
        console.usageError(
            Texts::tr("export needs -o with a file, a folder or - (standard output)"));
        return ExitUsage;
    }
    if (files.isEmpty()) {
        console.usageError(Texts::tr("export needs a form file"));
        return ExitUsage;
    }
    // value() gives only the last of several occurrences, so a repeated option would be dropped
    // silently; values() has one entry for each and shows the repetition.
    if (parser.values(outputOption()).size() > 1 || parser.values(factsOption()).size() > 1) {
        console.usageError(Texts::tr("-o and --facts are given once"));
        return ExitUsage;
    }
    const QString output = parser.value(outputOption());
    const bool withFacts = parser.isSet(factsOption());
    if (!withFacts && files.size() > 1) {
        console.usageError(Texts::tr("Without --facts, export takes one form file"));
        return ExitUsage;
    }
    // Standard output, a named pipe or a device takes one site text; a folder takes one file per
    // layout.
    const bool oneText = !withFacts || TextFile::writesDirectly(output);
    // Tested before the general case below so that "-" gets a message of its own; a pipe or device
    // falls through to the next check, which names it.
    if (TextFile::isStandardStream(output) && files.size() > 1) {
        console.usageError(Texts::tr("-o - writes one site text: give one layout"));
        return ExitUsage;
    }
    if (oneText && files.size() > 1) {
        console.usageError(
            Texts::tr("%1 is a named pipe or device and takes one site text: give one layout")
                .arg(output));
        return ExitUsage;
    }
    // The facts source counts as an input like the layouts: "--facts - -" holds two dashes and is
    // refused, while "--facts - a.frm" holds one and passes. Standard input cannot be read a
    // second time.
    QStringList inputs = files;
    if (withFacts)
        inputs << parser.value(factsOption());
    if (inputs.count(QStringLiteral("-")) > 1) {
        console.usageError(Texts::tr("Standard input (-) is read once: give it for one file"));
        return ExitUsage;
    }
    // "--facts f.frm - -o DIR" stops here, but the same layout with "-o -" is accepted, because no
    // file name has to be made from it.
    if (withFacts && files.contains(QStringLiteral("-")) && !oneText) {
        console.usageError(Texts::tr("A layout from standard input (-) has no name for its "
                                     "text file in a folder: write its text with -o -"));
        return ExitUsage;
    }
    // The list is empty because the positional arguments are files here, so NAME=TEXT comes from
    // --set alone. When parse gives false it has already told the usage error.
    FactChanges changes;
    if (!FactChanges::parse({}, parser, console, changes))
        return ExitUsage;
    if (!withFacts && !changes.isEmpty() && TextFile::isStandardStream(files.constFirst())) {
        console.usageError(Texts::tr("--set and --installer change a form file, not -"));
        return ExitUsage;
    }
    const bool strict = parser.isSet(strictOption());

    // --set NAME=TEXT with a NAME the facts do not know is a usage error, as set tells it.
    return console.guarded([&]() -> int {
        if (!withFacts) {
            const QString &form = files.constFirst();
            Facts facts;
            const SiteText::Made made = formText(form, changes, facts);
            // Written before any placeholder is named: should the write throw, the warnings below
            // are not printed and guarded tells the failure.
            writeOutput(output, form, Preview::exportBytes(made.text));
            // Each placeholder once: those of the facts with their line, then those of the
            // form's own before and after texts.
            const QList<UseCases::Report::Placeholder> named = UseCases::placeholdersOf(facts);
            QList<Placeholders::Problem> others;
            // Problems are matched by their message text. If the facts name messages A and B and
            // the made text reports A, B and C, only C goes into others, so each is told once, A
            // and B with the line they stand in.
            for (const Placeholders::Problem &problem : made.placeholders) {
                const bool inALine =
                    std::any_of(named.cbegin(), named.cend(),
                                [&problem](const UseCases::Report::Placeholder &placeholder) {
                                    return placeholder.message == problem.message();
                                });
                if (!inALine)
                    others << problem;
            }
            for (const UseCases::Report::Placeholder &placeholder : named)
                console.warn(placeholder.where + QStringLiteral(": ") +
                             Console::sentence(placeholder.message));
            reportPlaceholders(others, console);
            // Placeholders are remarks on this path and do not change the status; --strict counts
            // only together with --facts.
            return ExitWritten;
        }
        const QString factsFile = parser.value(factsOption());
        QStringList warnings;
        // The changes are applied to the facts in memory, after reading and before any layout is
        // filled, so every layout gets the same changed facts and the facts file is not touched.
        const Facts facts = changes.appliedTo(FactsFiles::read(factsFile, &warnings));
        for (const QString &warning : std::as_const(warnings))
            console.warn(warning);
        if (oneText) {
            // One text where -o points: written all the same, the checks named.
            const QString &layout = files.constFirst();
            // The report is prepared before the text is made: the text goes out whatever the
            // checks say, so strict is told not to hold it back and can affect only the exit
            // status. The placeholders must be in place before layoutText adds its checks.
            UseCases::Report report;
            report.strict = strict;
            report.strictKeepsFiles = false;
            report.writtenAnyway = Console::outputName(output);
            report.placeholders = UseCases::placeholdersOf(facts);
            writeOutput(output, layout, layoutText(layout, facts, report));
            // Reached only when writeOutput did not throw, so the report does not claim a text
            // that failed.
            report.written << output;
            return printReport(report, console);
        }
        // The layouts are passed on by name and not read here. factsFiles lists the facts file
        // and, for a form, its category file, so the use case knows what was read as well as what
        // it is to write.
        UseCases::SitesExportRequest request;
        request.sites.folder = output;
        request.sites.layouts = files;
        request.facts = facts;
        request.factsFiles = FactsFiles::filesRead(factsFile);
        // This is -1 without --installer, and otherwise the size in bytes of the file that
        // appliedTo also used for the size line.
        request.installerBytes = changes.installerBytes();
        request.strict = strict;
        return printReport(UseCases::exportForAllSites(request), console);
    });
}

} // namespace velmora::cli::ExportCommand
