#include "document/PadExport.h"

#include "document/Findings.h"
#include "document/LineChanges.h"
#include "interchange/PadExport.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

namespace velmora::UseCases {

Report exportPad(const PadRequest &request) {
    Report report;
    report.strict = request.strict;
    report.strictKeepsFiles = false;
    report.padFile = request.outputName.isEmpty() ? request.output : request.outputName;
    report.writtenAnyway = report.padFile;
    for (const QString &file : request.factsFiles) {
        if (TextFile::sameFile(request.output, file)) {
            report.refusals << QCoreApplication::translate(
                                   "Outputs", "%1 is a file this run reads and is not written over")
                                   .arg(report.padFile);
            return report;
        }
    }
    report.placeholders = placeholdersOf(request.facts);
    const Facts pad = padFacts(request.facts, request.installerBytes);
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
