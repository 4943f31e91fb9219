#include "document/ExportForAllSites.h"

#include "document/Findings.h"
#include "document/Outputs.h"

#include "storage/TextFile.h"

#include <QFile>

namespace velmora::UseCases {

Report exportForAllSites(const SitesExportRequest &request) {
    Report report;
    report.strict = request.strict;
    report.checkOnly = request.checkOnly;
    report.placeholders = placeholdersOf(request.facts);
    Outputs outputs;
    for (const QString &file : request.factsFiles)
        outputs.reads(file);
    addSiteTexts(request.sites, request.facts, request.installerBytes, outputs, report);
    // The sites are kept when they changed, with the texts; they are no text the author is
    // asked about.
    if (!request.sitesFile.isEmpty()) {
        const QByteArray bytes = SitesFile::write(request.sites, request.sitesFile);
        QFile current;
        if (!TextFile::openRegularFile(current, request.sitesFile) || current.readAll() != bytes)
            outputs.add(request.sitesFile, bytes);
    }
    const auto confirm = [&request](QStringList replaced) {
        replaced.removeAll(request.sitesFile);
        return replaced.isEmpty() || request.confirm(replaced);
    };
    if (request.confirm)
        writeOutputs(outputs, report, confirm);
    else
        writeOutputs(outputs, report);
    return report;
}

} // namespace velmora::UseCases
