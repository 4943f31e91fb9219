#include "cli/SiteReports.h"

#include "storage/SitesExport.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace velmora::cli {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(SiteReports)
};

} // namespace

void makeFolders(const QString &folder) {
    // Each folder from the outermost missing one in, so a failure names the folder it is about.
    QStringList missing;
    for (QFileInfo info(folder); !info.exists() && !info.isSymLink();
         info = QFileInfo(info.path())) {
        missing.prepend(info.filePath());
        if (info.path() == info.filePath())
            break;
    }
    for (const QString &name : std::as_const(missing)) {
        if (::mkdir(TextFile::encodeName(name).constData(), 0777) != 0 && errno != EEXIST)
            throw CannotCreateFile(name, FileFailure::ofError(errno));
    }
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

int reportChecks(const QString &site, const SiteText::Made &made, Console &console, bool strict) {
    QStringList checks;
    for (const SiteSettings::CheckBreak &check : made.checks)
        checks << check.text();
    return reportChecks(site, checks, console, strict);
}

int strictResult(int broken, Console &console, bool strict) {
    if (!strict || broken == 0)
        return ExitWritten;
    console.fail(
        broken == 1
            ? Texts::tr("The texts are written, but a check broke (--strict)")
            : Texts::tr("The texts are written, but %1 checks broke (--strict)").arg(broken));
    return ExitFailed;
}

QString siteName(const QString &layoutFile) {
    return TextFile::isStandardStream(layoutFile) ? layoutFile
                                                  : QFileInfo(layoutFile).completeBaseName();
}

int reportSites(const SitesExport &sites, Console &console, bool strict, bool &failed) {
    const QList<SitesExport::Site> all = sites.sites();
    int broken = 0;
    for (const SitesExport::Site &site : all) {
        const QString name = siteName(site.layoutFile);
        for (const QString &warning : site.warnings)
            console.warn(name + QStringLiteral(": ") + warning);
        broken += reportChecks(name, site.checks, console, strict);
    }
    const QList<SitesExport::Site> failures = sites.failures();
    for (const SitesExport::Site &site : failures)
        console.fail(site.reason.isEmpty() ? site.error
                                           : site.error + QStringLiteral(": ") + site.reason);
    if (!failures.isEmpty())
        failed = true;
    return broken;
}

} // namespace velmora::cli
