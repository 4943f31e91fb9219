#pragma once

#include "cli/Console.h"
#include "document/Placeholders.h"
#include "document/SiteText.h"

#include <QList>
#include <QString>

namespace velmora {
class SitesExport;
}

namespace velmora::cli {

// Makes a folder and its parents where they are missing; raises CannotCreateFile with the
// system's reason when one cannot be made.
void makeFolders(const QString &folder);

// One line on standard error for each placeholder left as typed ("{{Nope}} names no line.").
void reportPlaceholders(const QList<Placeholders::Problem> &problems, Console &console);

// The checks that broke in one site's text, each "SITE: line 51 (...): ..." on standard error: as
// warnings, or with strict as the failure's details. Gives how many broke.
int reportChecks(const QString &site, const QStringList &checks, Console &console, bool strict);
// Each check of a made text, as above.
int reportChecks(const QString &site, const SiteText::Made &made, Console &console, bool strict);

// The end of a run that checked its sites: with strict and any check broken, the failure that
// says so and 1; else 0.
int strictResult(int broken, Console &console, bool strict);

// What Export for All Sites did, on standard error: each site's settings warnings and broken
// checks, then each site that could not be written (failed is then set). Gives how many checks
// broke.
int reportSites(const SitesExport &sites, Console &console, bool strict, bool &failed);

// The name a site goes by in messages: its layout's file name without ".frm".
QString siteName(const QString &layoutFile);

} // namespace velmora::cli
