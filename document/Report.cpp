/*
 * Turns the results gathered in a Report into a verdict and into the lines shown to the user.
 * strictFindings() sums five kinds of finding; failed() and needsAttention() build on that sum,
 * and reportLines() uses it and failed() to choose its closing words. reportText() then picks
 * lines out of that list by kind. Nothing here changes the report, so a run must have filled it,
 * flags included, before asking.
 */
#include "document/Report.h"

#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora::UseCases {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(Report)
};

// The message as a sentence: a full stop added unless it ends one already.
QString sentence(const QString &message) {
    // Only the last character counts: a message ending in a colon or a bracket still gets a full
    // stop.
    if (message.endsWith(QLatin1Char('.')) || message.endsWith(QLatin1Char('?')) ||
        message.endsWith(QLatin1Char('!')))
        return message;
    return message + QLatin1Char('.');
}

// What strict found, in words: "a check broke", "2 PAD rules are broken", ...
QStringList strictCounts(const Report &report) {
    QStringList parts;
    // A kind with no findings adds no part, so the joined text has no gaps: 2 checks and 1
    // placeholder give "2 checks broke, a placeholder is left as typed".
    const auto count = [&parts](qsizetype n, const QString &one, const QString &many) {
        if (n == 1)
            parts << one;
        else if (n > 1)
            parts << many.arg(n);
    };
    count(report.checks.size(), Texts::tr("a check broke"), Texts::tr("%1 checks broke"));
    count(report.placeholders.size(), Texts::tr("a placeholder is left as typed"),
          Texts::tr("%1 placeholders are left as typed"));
    count(report.padRules.size(), Texts::tr("a PAD rule is broken"),
          Texts::tr("%1 PAD rules are broken"));
    count(report.formatRules.size(), Texts::tr("an AppStream or winget rule is broken"),
          Texts::tr("%1 AppStream or winget rules are broken"));
    count(report.settingsWarnings.size(), Texts::tr("a site setting is not understood"),
          Texts::tr("%1 site settings are not understood"));
    return parts;
}

// A file written all the same under strict: "breaks 2 PAD rules and leaves a placeholder as
// typed".
QString writtenButCounts(const Report &report) {
    // The parts follow "%1 is written, but", so each starts with a verb. They cover the five kinds
    // strictFindings() sums, so the text is not empty when that sum is above 0.
    QStringList parts;
    const qsizetype checks = report.checks.size();
    if (checks == 1)
        parts << Texts::tr("breaks a check");
    else if (checks > 1)
        parts << Texts::tr("breaks %1 checks").arg(checks);
    const qsizetype rules = report.padRules.size();
    const qsizetype placeholders = report.placeholders.size();
    if (rules == 1)
        parts << Texts::tr("breaks a PAD rule");
    else if (rules > 1)
        parts << Texts::tr("breaks %1 PAD rules").arg(rules);
    const qsizetype formatRules = report.formatRules.size();
    if (formatRules == 1)
        parts << Texts::tr("breaks an AppStream or winget rule");
    else if (formatRules > 1)
        parts << Texts::tr("breaks %1 AppStream or winget rules").arg(formatRules);
    if (placeholders == 1)
        parts << Texts::tr("leaves a placeholder as typed");
    else if (placeholders > 1)
        parts << Texts::tr("leaves %1 placeholders as typed").arg(placeholders);
    const qsizetype settings = report.settingsWarnings.size();
    if (settings == 1)
        parts << Texts::tr("has a site setting that is not understood");
    else if (settings > 1)
        parts << Texts::tr("has %1 site settings that are not understood").arg(settings);
    return parts.join(Texts::tr(" and "));
}

} // namespace

QString siteName(const QString &layoutFile) {
    // Only the last suffix goes: "shop.en.html" gives "shop.en". The name of a standard stream is
    // no path and stays as it is.
    return TextFile::isStandardStream(layoutFile) ? layoutFile
                                                  : QFileInfo(layoutFile).completeBaseName();
}

// A kind added to this sum needs its words in strictCounts() and writtenButCounts() too, or a
// strict run that finds only that kind fails without saying why. Lines with the old version and
// plain warnings are left out, so they do not fail a run.
int Report::strictFindings() const {
    return int(checks.size() + placeholders.size() + padRules.size() + formatRules.size() +
               settingsWarnings.size());
}

// Findings fail a run only under strict; a refusal or an unwritten file fails it either way.
bool Report::failed() const {
    return !refusals.isEmpty() || !notWritten.isEmpty() || (strict && strictFindings() > 0);
}

// Wider than failed(): findings count without strict as well, and so do lines still holding the
// old version.
bool Report::needsAttention() const {
    return failed() || strictFindings() > 0 || !oldVersion.isEmpty();
}

QList<ReportLine> reportLines(const Report &report) {
    QList<ReportLine> lines;
    const auto add = [&lines](ReportLine::Kind kind, const QString &text) {
        lines.append({kind, text});
    };
    for (const QString &refusal : report.refusals)
        add(ReportLine::Kind::Failure, sentence(refusal));
    for (const Report::NotWritten &file : report.notWritten)
        add(ReportLine::Kind::Failure,
            sentence(file.reason.isEmpty() ? file.message
                                           : file.message + QStringLiteral(": ") + file.reason));

    for (const Report::Placeholder &placeholder : report.placeholders)
        add(ReportLine::Kind::Finding,
            placeholder.where + QStringLiteral(": ") + sentence(placeholder.message));
    for (const Report::Check &check : report.checks)
        add(ReportLine::Kind::Finding, check.site + QStringLiteral(": ") + sentence(check.text));
    for (const RuleBreak &rule : report.padRules)
        add(ReportLine::Kind::Finding, report.padFile + QStringLiteral(": ") + rule.message());
    for (const Report::FormatRule &rule : report.formatRules)
        add(ReportLine::Kind::Finding, rule.file + QStringLiteral(": ") + rule.rule.message());
    for (const QString &warning : report.settingsWarnings)
        add(ReportLine::Kind::Finding, warning);

    // At most one closing failure comes from this chain. With strict, strictKeepsFiles false and 2
    // broken PAD rules it ends "is written, but breaks 2 PAD rules (--strict)."
    if (report.strict && report.strictFindings() > 0) {
        const QString found = strictCounts(report).join(QStringLiteral(", "));
        if (report.strictKeepsFiles)
            add(ReportLine::Kind::Failure,
                Texts::tr("Nothing is written: %1 (--strict).").arg(found));
        else
            add(ReportLine::Kind::Failure, Texts::tr("%1 is written, but %2 (--strict).")
                                               .arg(report.writtenAnyway, writtenButCounts(report)));
    } else if (!report.notWritten.isEmpty() && report.written.isEmpty() && !report.checkOnly &&
               report.strictKeepsFiles) {
        // Said only while written is empty: when a rename fails after others were made, some files
        // have changed and this sentence would be false.
        add(ReportLine::Kind::Failure, Texts::tr("Nothing is written: every file is as it was."));
    }

    for (const QString &warning : report.warnings)
        add(ReportLine::Kind::Warning, sentence(warning));
    if (!report.oldVersion.isEmpty()) {
        QStringList named;
        for (const Report::OldVersion &line : report.oldVersion)
            named << Texts::tr("line %1 (%2)").arg(line.key).arg(line.caption);
        add(ReportLine::Kind::Warning,
            Texts::tr("These lines still hold the version before: %1.")
                .arg(named.join(QStringLiteral(", "))));
    }

    if (!report.summary.isEmpty())
        add(ReportLine::Kind::Done, report.summary);
    if (!report.changedLines.isEmpty())
        add(ReportLine::Kind::Done,
            Texts::tr("Lines changed: %1.").arg(report.changedLines.join(QStringLiteral("; "))));
    if (report.checkOnly) {
        const qsizetype n = report.toReplace.size();
        add(ReportLine::Kind::Done,
            report.failed() ? Texts::tr("Checked; nothing is written.")
            : n == 0        ? Texts::tr("Checked; nothing is written, no file would be replaced.")
            : n == 1 ? Texts::tr("Checked; nothing is written, 1 file would be replaced.")
                     : Texts::tr("Checked; nothing is written, %1 files would be replaced.")
                           .arg(n));
    } else if (report.summary.isEmpty() && !report.declined &&
               (!report.written.isEmpty() || !report.failed())) {
        // A summary takes the place of this count. A run that failed after writing some files
        // still gives their number; one that failed with none written gets no line, and a
        // successful one with none says "0 files written."
        const qsizetype n = report.written.size();
        add(ReportLine::Kind::Done,
            n == 1 ? Texts::tr("1 file written.") : Texts::tr("%1 files written.").arg(n));
    }
    return lines;
}

QString reportText(const Report &report, QList<ReportLine::Kind> kinds) {
    const QList<ReportLine> lines = reportLines(report);
    QStringList texts;
    // With the kinds as the outer loop, the text follows the order the caller lists them in, and
    // lines of one kind keep their order from reportLines(). A kind listed twice repeats its
    // lines.
    for (ReportLine::Kind kind : kinds) {
        for (const ReportLine &line : lines) {
            if (line.kind == kind)
                texts << line.text;
        }
    }
    return texts.join(QLatin1Char('\n'));
}

} // namespace velmora::UseCases
