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

// Writes one site text where -o points: standard output for "-", else the file, safely.
void writeOutput(const QString &output, const QString &source, const QByteArray &bytes,
                 Console &console) {
    if (output == QLatin1String("-")) {
        if (!console.write(bytes))
            throw StreamError();
        return;
    }
    if (SitesExport::sameFile(output, source))
        throw PlatformError(
            Texts::tr("%1 is the file the text is made from and is not written over").arg(output));
    TextFile::writeFile(output, bytes);
}

} // namespace

void declare(QCommandLineParser &parser) {
    parser.setApplicationDescription(Texts::tr(
        "Writes site texts. With one form: its own site text, the same as opening it, "
        "\"Send Line Order to Preview\" and \"Export to TextFile\". With --facts: one "
        "LAYOUT.txt per layout in the folder, the same as \"Export for All Sites ...\" with "
        "FACTS.frm open."));
    parser.addOption(QCommandLineOption(
        {QStringLiteral("o"), outputOption()},
        Texts::tr(
            "The text file for one form, the folder for the layouts' texts, or - for standard "
            "output (one site text)."),
        QStringLiteral("OUT")));
    parser.addOption(QCommandLineOption(
        factsOption(), Texts::tr("Fills the layouts with the facts of this form file."),
        QStringLiteral("FACTS.frm")));
    parser.addPositionalArgument(QStringLiteral("FORM"),
                                 Texts::tr("The form, or with --facts the layouts."),
                                 QStringLiteral("FORM.frm | LAYOUT.frm..."));
}

int run(const QCommandLineParser &parser, Console &console) {
    // Every usage error is found before any file is read.
    const QStringList files = parser.positionalArguments();
    if (!parser.isSet(outputOption())) {
        console.usageError(
            Texts::tr("export needs -o with a file, a folder or - (standard output)."));
        return ExitUsage;
    }
    if (files.isEmpty()) {
        console.usageError(Texts::tr("export needs a form file."));
        return ExitUsage;
    }
    if (parser.values(outputOption()).size() > 1 || parser.values(factsOption()).size() > 1) {
        console.usageError(Texts::tr("-o and --facts are given once."));
        return ExitUsage;
    }
    const QString output = parser.value(outputOption());
    const bool withFacts = parser.isSet(factsOption());
    if (!withFacts && files.size() > 1) {
        console.usageError(Texts::tr("Without --facts, export takes one form file."));
        return ExitUsage;
    }
    if (output == QLatin1String("-") && files.size() > 1) {
        console.usageError(Texts::tr("-o - writes one site text: give one layout."));
        return ExitUsage;
    }

    try {
        if (!withFacts) {
            const QString &form = files.constFirst();
            writeOutput(output, form, SiteText::formExportBytes(FormFile::readForm(form)), console);
            return ExitWritten;
        }
        const Facts facts = FactsFiles::read(parser.value(factsOption()));
        if (output == QLatin1String("-")) {
            const QString &layout = files.constFirst();
            writeOutput(output, layout, SiteText::exportBytes(FormFile::readForm(layout), facts),
                        console);
            return ExitWritten;
        }
        SitesExport sites(files, output, facts);
        sites.writeAll();
        const QList<SitesExport::Site> failed = sites.failures();
        for (const SitesExport::Site &site : failed)
            console.fail(site.error);
        return failed.isEmpty() ? ExitWritten : ExitFailed;
    } catch (const PlatformError &error) {
        console.fail(error.message());
        return ExitFailed;
    }
}

} // namespace velmora::cli::ExportCommand
