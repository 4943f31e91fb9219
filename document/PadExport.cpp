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
    report.strictKeepsFiles = false;
    report.padFile = request.outputName.isEmpty() ? request.output : request.outputName;
    report.writtenAnyway = report.padFile;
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
        try {
            installerBytes = SitesFile::exactInstallerBytes(
                SitesFile::load(SitesFile::fileFor(request.factsFiles.constFirst())).sites,
                request.facts.text(Release::SizeKey));
        } catch (const PlatformError &) {
            installerBytes = -1; // the size line as it stands
        }
    }
    const Facts pad = padFacts(request.facts, installerBytes);
    try {
        TextFile::writeFile(request.output, writePad(pad));
    } catch (const PlatformError &error) {
        const auto *failure = dynamic_cast<const FileFailure *>(&error);
        report.notWritten.append(
            {request.output, error.message(), failure ? failure->reason() : QString()});
        return report;
    }
    report.written << request.output;
    report.padRules = checkPadRules(pad);
    report.summary = QCoreApplication::translate("PadExport", "The PAD file %1 is written.")
                         .arg(report.padFile);
    return report;
}

} // namespace velmora::UseCases
