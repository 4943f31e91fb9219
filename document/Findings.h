#pragma once

#include "document/Outputs.h"
#include "document/Report.h"
#include "model/Facts.h"
#include "model/SiteSettings.h"
#include "storage/SitesFile.h"

#include <functional>

namespace velmora::UseCases {

// The caption that names a line to its author: its catalogue category, or the one typed on the
// pages "Another" (58 to 81).
QString lineCaption(const Facts &facts, int key);

// Every placeholder the facts' lines leave as typed, each with the line it stands in.
QList<Report::Placeholder> placeholdersOf(const Facts &facts);

// Whether a site's broken check is a placeholder of the facts that the report names already, in
// its own line: each placeholder is told once.
bool namedAlready(const Report &report, const SiteSettings::CheckBreak &check);

// The site texts of the sites and their PAD file, made in memory and added to the outputs; the
// layouts, their settings files and the installer become files the run reads. What the making
// found goes into the report: a layout not read or a target refused (not written), each site's
// broken checks, settings not understood and placeholders of its layout left as typed, the PAD
// rules. With an installer of that many bytes (-1: none) the PAD file takes its exact size.
void addSiteTexts(const Sites &sites, const Facts &facts, qint64 installerBytes, Outputs &outputs,
                  Report &report);

// Runs the outputs as every use case that writes several files does: under strict with a
// finding, or with a file refused, nothing is written; checkOnly stops after the checks; a
// confirm that answers false (asked with the files that would be replaced) writes nothing and
// sets declined. True when the files were written.
bool writeOutputs(Outputs &outputs, Report &report,
                  const std::function<bool(const QStringList &replaced)> &confirm = {});

} // namespace velmora::UseCases
