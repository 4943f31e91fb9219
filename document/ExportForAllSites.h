#pragma once

#include "document/Report.h"
#include "model/Facts.h"
#include "storage/SitesFile.h"

#include <QStringList>

#include <functional>

namespace velmora::UseCases {

// Export for All Sites: one site text per layout into the folder, and the PAD file when one is
// named, all or nothing.
struct SitesExportRequest {
    Sites sites;  // the layouts, the folder and the PAD file
    Facts facts;  // as typed: the form need not be saved
    // The files the facts are read from: none is written over.
    QStringList factsFiles;
    // NAME.sites to keep the sites in, written with the texts (empty: the sites are not kept).
    QString sitesFile;
    qint64 installerBytes = -1; // an installer's exact size for the PAD file; -1: none
    bool strict = false;
    bool checkOnly = false;
    // Asked once everything is checked, with every file that would be replaced (none: not
    // asked); false writes nothing.
    std::function<bool(const QStringList &replaced)> confirm;
};

Report exportForAllSites(const SitesExportRequest &request);

} // namespace velmora::UseCases
