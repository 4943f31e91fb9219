#include "document/ExportForAllSites.h"

#include "document/Findings.h"
#include "document/Outputs.h"

#include "model/Release.h"
#include "platform/Errors.h"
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
    // The exact size the form's last release kept stays, and counts for the PAD file while the
    // size line still says what that release wrote.
    Sites sites = request.sites;
    qint64 installerBytes = request.installerBytes;
    if (!request.sitesFile.isEmpty() && sites.installerBytes < 0) {
        try {
            sites.installerBytes = SitesFile::load(request.sitesFile).sites.installerBytes;
        } catch (const PlatformError &) {
            // Not read: the texts are written all the same, and the size line counts.
        }
    }
    if (installerBytes < 0)
        installerBytes =
            SitesFile::exactInstallerBytes(sites, request.facts.text(Release::SizeKey));
    addSiteTexts(sites, request.facts, installerBytes, outputs, report);
    // The sites are kept when they changed, with the texts; they are no text the author is
    // asked about.
    if (!request.sitesFile.isEmpty()) {
        const QByteArray bytes = SitesFile::write(sites, request.sitesFile);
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
