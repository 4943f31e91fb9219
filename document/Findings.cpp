/*
 * Gathers what a run finds in the facts and the site texts made from them, then decides whether
 * the files may be written. Callers fill report.placeholders from placeholdersOf before
 * addSiteTexts, which compares against it to avoid telling the same placeholder twice.
 * addSiteTexts only puts bytes into the Outputs; writeOutputs comes last, because it judges by
 * everything the report holds at that point.
 */
#include "document/Findings.h"

#include "document/LineChanges.h"
#include "interchange/PadExport.h"
#include "model/FieldCatalogue.h"
#include "model/Placeholders.h"
#include "model/SiteSettings.h"
#include "storage/SiteSettingsFile.h"
#include "storage/SitesExport.h"

#include <QCoreApplication>

namespace velmora::UseCases {

QString lineCaption(const Facts &facts, int key) {
    if (FieldCatalogue::hasEditableCategory(key))
        return facts.category(key);
    return QString::fromLatin1(FieldCatalogue::line(key).category);
}

QList<Report::Placeholder> placeholdersOf(const Facts &facts) {
    QList<Report::Placeholder> found;
    Placeholders::Expander expander(facts);
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        if (!Placeholders::mayHold(facts.text(key)))
            continue;
        QList<Placeholders::Problem> problems;
        // Only the problems matter here; the expanded text is not used.
        expander.expandLine(key, &problems);
        for (const Placeholders::Problem &problem : std::as_const(problems)) {
            // "line 37 (Download URL)", as a broken check names its line.
            const QString caption = lineCaption(facts, key);
            // The number is filled in before the caption, so a caption typed with "%1" in it is
            // shown as it stands.
            const QString place =
                caption.isEmpty()
                    ? QCoreApplication::translate("Findings", "line %1").arg(key)
                    : QCoreApplication::translate("Findings", "line %1 (%2)").arg(key).arg(caption);
            found.append({key, place, problem.message()});
        }
    }
    return found;
}

bool namedAlready(const Report &report, const SiteSettings::CheckBreak &check) {
    for (const Report::Placeholder &placeholder : report.placeholders) {
        // Both must match: the same message in another line is a finding of its own.
        if (placeholder.key == check.key && placeholder.message == check.message)
            return true;
    }
    return false;
}

void addSiteTexts(const Sites &sites, const Facts &facts, qint64 installerBytes, Outputs &outputs,
                  Report &report) {
    // Copied before the loop, which appends to report.placeholders itself. A placeholder that two
    // layouts share is therefore reported under each layout's name, and only those of the facts
    // are left out.
    QStringList factMessages;
    for (const Report::Placeholder &placeholder : std::as_const(report.placeholders))
        factMessages << placeholder.message;
    if (!sites.layouts.isEmpty()) {
        SitesExport texts(sites.layouts, sites.folder, facts);
        texts.makeAll();
        for (const SitesExport::Site &site : texts.sites()) {
            const QString name = siteName(site.layoutFile);
            outputs.reads(site.layoutFile);
            outputs.reads(SiteSettingsFile::fileFor(site.layoutFile));
            for (const QString &warning : site.warnings)
                report.settingsWarnings << name + QStringLiteral(": ") + warning;
            for (const SiteSettings::CheckBreak &check : site.checkBreaks) {
                if (!namedAlready(report, check))
                    report.checks.append({name, check.text()});
            }
            // A placeholder of the layout's own texts; those of the facts are named already.
            for (const Placeholders::Problem &problem : site.placeholders) {
                // Key 0 belongs to no line; the layout's name tells the place instead.
                if (!factMessages.contains(problem.message()))
                    report.placeholders.append({0, name, problem.message()});
            }
            // One failed site does not stop the others from being made, but its entry keeps
            // writeOutputs from writing any file.
            if (!site.error.isEmpty())
                report.notWritten.append({site.targetFile, site.error, site.reason});
            else
                outputs.add(site.targetFile, site.bytes);
        }
    }
    if (!sites.padFile.isEmpty()) {
        const Facts pad = padFacts(facts, installerBytes);
        report.padFile = sites.padFile;
        // The rules are checked on the same expanded facts that are written, with the installer's
        // size already in them.
        report.padRules = checkPadRules(pad);
        outputs.add(sites.padFile, writePad(pad));
    }
}

bool writeOutputs(Outputs &outputs, Report &report,
                  const std::function<bool(const QStringList &replaced)> &confirm) {
    // Every check runs, so that the report names all that stands in the way at once.
    const bool writable = outputs.check(report);
    if (!writable || !report.refusals.isEmpty() || !report.notWritten.isEmpty())
        return false;
    // Strict and checkOnly are settled before the question, so nobody is asked about replacing
    // files in a run that would write nothing.
    if (report.strict && report.strictFindings() > 0)
        return false;
    if (report.checkOnly)
        return false;
    if (confirm && !confirm(report.toReplace)) {
        report.declined = true;
        return false;
    }
    outputs.write(report);
    // notWritten was empty when the write began, so an entry now comes from the write itself.
    return report.notWritten.isEmpty();
}

} // namespace velmora::UseCases
