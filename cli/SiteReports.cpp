/*
 * Puts the outcome of a command on the console and works out its exit status. A finished report
 * goes through printReport, which picks a console call by the kind of each line. A run over sites
 * uses reportChecks, whose returned count is the kind of number strictResult takes at the end. The
 * strict flag decides whether a broken check is a mere warning or part of a failure.
 */
#include "cli/SiteReports.h"

#include "document/Report.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

namespace velmora::cli {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(SiteReports)
};

} // namespace

int printReport(const UseCases::Report &report, Console &console) {
    for (const UseCases::ReportLine &line : UseCases::reportLines(report)) {
        switch (line.kind) {
        case UseCases::ReportLine::Kind::Failure:
            console.fail(line.text);
            break;
        case UseCases::ReportLine::Kind::Finding:
            if (report.strict)
                console.report(line.text);
            else
                console.warn(line.text);
            break;
        case UseCases::ReportLine::Kind::Warning:
            console.warn(line.text);
            break;
        case UseCases::ReportLine::Kind::Done:
            // A command that did its work says nothing; a check says what it would do.
            if (report.checkOnly)
                console.warn(line.text);
            break;
        }
    }
    // The status rests on the report's own exitStatus(), not on the lines printed above; any value
    // but 0 becomes ExitFailed.
    return report.exitStatus() == 0 ? int(ExitWritten) : int(ExitFailed);
}

void reportPlaceholders(const QList<Placeholders::Problem> &problems, Console &console) {
    for (const Placeholders::Problem &problem : problems)
        console.warn(Console::sentence(problem.message()));
}

int reportChecks(const QString &site, const QStringList &checks, Console &console, bool strict) {
    for (const QString &check : checks) {
        const QString line = site + QStringLiteral(": ") + check;
        if (strict)
            console.report(line);
        else
            console.warn(line);
    }
    return int(checks.size());
}

// Only gathers the texts; the overload above adds the site and counts them, so both forms print
// alike.
int reportChecks(const QString &site, const SiteText::Made &made, Console &console, bool strict) {
    QStringList checks;
    for (const SiteSettings::CheckBreak &check : made.checks)
        checks << check.text();
    return reportChecks(site, checks, console, strict);
}

int strictResult(int broken, Console &console, bool strict) {
    // Without strict the count is ignored: 3 broken checks give ExitWritten, and with strict they
    // give ExitFailed.
    if (!strict || broken == 0)
        return ExitWritten;
    console.fail(
        broken == 1
            ? Texts::tr("The texts are written, but a check broke (--strict)")
            : Texts::tr("The texts are written, but %1 checks broke (--strict)").arg(broken));
    return ExitFailed;
}

} // namespace velmora::cli
