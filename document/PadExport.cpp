/*
 * Builds a PAD file in memory from the facts and puts it in place as a set of one. An output that
 * is also an input ends the run first; a failed check() or write() ends it later, with the report
 * as filled so far. The PAD rules are checked only after the write, so a broken one never holds
 * the file back.
 */
#include "document/PadExport.h"

#include "document/Findings.h"
#include "document/LineChanges.h"
#include "document/Outputs.h"
#include "interchange/PadExport.h"
#include "model/Release.h"
#include "platform/Errors.h"
#include "storage/SitesFile.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

namespace velmora::UseCases {

Report exportPad(const PadRequest &request) {
    Report report;
    report.strict = request.strict;
    // Makes reportLines() say that the file is written but breaks rules, not that nothing is
    // written.
    report.strictKeepsFiles = false;
    report.padFile = request.outputName.isEmpty() ? request.output : request.outputName;
    report.writtenAnyway = report.padFile;
    // The set made below is given no reads(), so the inputs are guarded here.
    if (const QString refusal = Outputs::writesOverInput({request.output}, request.factsFiles);
        !refusal.isEmpty()) {
        report.refusals << refusal;
        return report;
    }
    report.placeholders = placeholdersOf(request.facts);
    qint64 installerBytes = request.installerBytes;
    // A form's last release kept its installer's exact size beside it.
    if (installerBytes < 0 && !request.factsFiles.isEmpty() &&
        request.factsFiles.constFirst().endsWith(QLatin1String(".frm"), Qt::CaseInsensitive) &&
        !TextFile::isStandardStream(request.factsFiles.constFirst())) {
        // A PlatformError while the sites file is loaded costs only the exact size, not the
        // export.
        try {
            installerBytes = SitesFile::exactInstallerBytes(
                SitesFile::load(SitesFile::fileFor(request.factsFiles.constFirst())).sites,
                request.facts.text(Release::SizeKey));
        } catch (const PlatformError &) {
            installerBytes = -1; // the size line as it stands
        }
    }
    const Facts pad = padFacts(request.facts, installerBytes);
    Outputs outputs;
    outputs.writeIntoStreams();
    outputs.makeMissingFolders(false);
    outputs.add(request.output, writePad(pad));
    if (!outputs.check(report))
        return report;
    outputs.write(report);
    if (!report.notWritten.isEmpty())
        return report;
    report.padRules = checkPadRules(pad);
    report.summary = QCoreApplication::translate("PadExport", "The PAD file %1 is written.")
                         .arg(report.padFile);
    return report;
}

} // namespace velmora::UseCases
