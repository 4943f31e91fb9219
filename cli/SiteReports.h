#pragma once

#include "cli/Console.h"
#include "model/Placeholders.h"
#include "model/SiteText.h"

#include <QList>
#include <QString>

namespace velmora::UseCases {
struct Report;
}

namespace velmora::cli {

// A use case's report on standard error, in its one wording: failures always, findings (broken
// checks, placeholders, PAD rules, settings not understood) as warnings or, under strict, as the
// failure's details, remarks unless quiet. Gives the exit status.
int printReport(const UseCases::Report &report, Console &console);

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


} // namespace velmora::cli
