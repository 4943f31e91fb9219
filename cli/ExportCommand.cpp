#include "cli/ExportCommand.h"

#include "cli/FactsFiles.h"
#include "document/SiteText.h"
#include "platform/Errors.h"
#include "storage/FormFile.h"
#include "storage/SitesExport.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

namespace velmora::cli::ExportCommand {

namespace {

// The command's texts for the user, translated in the context "ExportCommand".
class Texts {
    Q_DECLARE_TR_FUNCTIONS(ExportCommand)
};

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
    const bool stream = TextFile::isStandardStream(output) || TextFile::isStandardStream(source);
    if (!stream && (TextFile::sameFile(output, source) || SitesExport::sameFile(output, source)))
        throw PlatformError(
            Texts::tr("%1 is the file the text is made from and is not written over").arg(output));
    TextFile::writeFile(output, bytes);
}

} // namespace

QString description() {
    return Texts::tr(
        "Writes site texts. With one form: its own site text, the same as opening it, "
        "\"Send Line Order to Preview\" and \"Export to TextFile\". With --facts: one "
        "LAYOUT.txt per layout in the folder DIR, the same as \"Export for All Sites ...\" with "
        "the facts open; the facts come from a form, a PAD or an AppStream file. With -o - the "
        "one site text goes to standard output; a FORM or FACTS of - is read from standard "
        "input.");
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
    QStringList inputs = files;
    if (withFacts)
        inputs << parser.value(factsOption());
    if (inputs.count(QStringLiteral("-")) > 1) {
        console.usageError(Texts::tr("Standard input (-) is read once: give it for one file"));
        return ExitUsage;
    }
    if (withFacts && files.contains(QStringLiteral("-")) && !oneText) {
        console.usageError(Texts::tr("A layout from standard input (-) has no name for its "
                                     "text file in a folder: write its text with -o -"));
        return ExitUsage;
    }

    try {
        if (!withFacts) {
            const QString &form = files.constFirst();
            writeOutput(output, form, SiteText::formExportBytes(FormFile::readForm(form)));
            return ExitWritten;
        }
        QStringList warnings;
        const Facts facts = FactsFiles::read(parser.value(factsOption()), &warnings);
        for (const QString &warning : std::as_const(warnings))
            console.warn(warning);
        if (oneText) {
            const QString &layout = files.constFirst();
            writeOutput(output, layout, SiteText::exportBytes(FormFile::readForm(layout), facts));
            return ExitWritten;
        }
        SitesExport sites(files, output, facts);
        sites.writeAll();
        const QList<SitesExport::Site> failed = sites.failures();
        for (const SitesExport::Site &site : failed) {
            console.fail(site.reason.isEmpty() ? site.error
                                               : site.error + QStringLiteral(": ") + site.reason);
        }
        return failed.isEmpty() ? ExitWritten : ExitFailed;
    } catch (const PlatformError &error) {
        console.error(error);
        return ExitFailed;
    }
}

} // namespace velmora::cli::ExportCommand
