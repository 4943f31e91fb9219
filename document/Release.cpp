#include "document/Release.h"

#include "document/ChannelExports.h"
#include "document/Findings.h"
#include "document/FormDocument.h"
#include "document/LineChanges.h"
#include "document/Outputs.h"
#include "model/LineOrder.h"
#include "model/Placeholders.h"
#include "model/Release.h"
#include "platform/Errors.h"
#include "storage/CategoryFile.h"
#include "storage/FileNoEx.h"
#include "storage/FormFile.h"
#include "storage/FormLock.h"
#include "storage/SiteSettingsFile.h"
#include "storage/SitesFile.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora::UseCases {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(Release)
};

// A refusal's words: the message and, when the system gave one, its reason.
QString withReason(const PlatformError &error) {
    if (const auto *failure = dynamic_cast<const FileFailure *>(&error);
        failure && !failure->reason().isEmpty())
        return error.message() + QStringLiteral(": ") + failure->reason();
    return error.message();
}

// The sites the form remembers; what stands in the way of writing them is refused.
Sites loadSites(const QString &sitesFile, bool writeSites, Report &report) {
    SitesFile::Loaded loaded;
    try {
        loaded = SitesFile::load(sitesFile);
    } catch (const PlatformError &error) {
        report.refusals << withReason(error);
        return Sites();
    }
    for (const Sites::Warning &warning : std::as_const(loaded.warnings))
        report.warnings << sitesFile + QStringLiteral(": ") + warning.text();
    if (!writeSites)
        return loaded.sites;
    if (!loaded.found)
        report.refusals << Texts::tr("%1 is missing: it names the sites to write (layout=FILE, "
                                     "one a line, and folder=FOLDER)")
                               .arg(sitesFile);
    else if (loaded.sites.layouts.isEmpty())
        report.refusals << Texts::tr("%1 names no layout (layout=FILE, one a line)").arg(sitesFile);
    else if (loaded.sites.folder.isEmpty())
        report.refusals
            << Texts::tr("%1 names no folder for the texts (folder=FOLDER)").arg(sitesFile);
    return loaded.sites;
}

QString expandedInstaller(const QString &pattern, const Facts &facts) {
    return Placeholders::expand(pattern, [&facts](int key) { return facts.text(key); });
}

} // namespace

QString releaseDate(const FormDocument &document, const QDate &today) {
    return Release::dateText(today, document.text(Release::DateKey, BoxColumn::Text));
}

QString rememberedInstaller(const FormDocument &document,
                            const QList<QPair<QString, QString>> &lines) {
    if (document.fileName().isEmpty())
        return QString();
    try {
        const Sites sites = SitesFile::load(SitesFile::fileFor(document.fileName())).sites;
        if (sites.installer.isEmpty())
            return QString();
        return expandedInstaller(sites.installer,
                                 LineChanges{lines, QString()}.appliedTo(document.facts(), -1));
    } catch (const PlatformError &) {
        return QString(); // the release itself names what is wrong
    }
}

Report release(FormDocument &document, const ReleaseRequest &request) {
    Report report;
    report.strict = request.strict;
    report.checkOnly = request.checkOnly;
    const QString form = document.fileName();
    const QString formName = form.isEmpty() ? Texts::tr("The form") : QFileInfo(form).fileName();

    // What the form remembers, and what is asked for, is checked before anything is made.
    QString sitesFile;
    Sites sites;
    if (!form.isEmpty()) {
        sitesFile = SitesFile::fileFor(form);
        sites = loadSites(sitesFile, request.writeSites, report);
    } else if (request.writeSites) {
        report.refusals << Texts::tr("A new form remembers no sites: save it and use Export for "
                                     "All Sites once");
    }

    LineChanges changes{request.lines, QString()};
    QList<int> keys;
    try {
        keys = changes.keys(document.facts());
    } catch (const PlatformError &error) {
        report.refusals << error.message();
        return report;
    }
    // The release's date (today's unless given) where the form keeps a date and no line sets
    // one.
    if (!changes.given(Release::DateKey) &&
        LineOrder::reach(document.grid(), Release::DateKey).row > 0) {
        QString order;
        const QString current = document.text(Release::DateKey, BoxColumn::Text);
        const QString date =
            request.date.value_or(Release::dateText(request.today, current, &order));
        if (!request.date && !order.isEmpty())
            report.warnings << Texts::tr("The date line's %1 can be read as day/month or "
                                         "month/day: the release wrote %2 as %3")
                                   .arg(current.trimmed(), date, order);
        changes.lines.append({QString::number(Release::DateKey), date});
        keys << Release::DateKey;
    }
    QString installer = request.installer;
    if (installer.isEmpty() && request.installerFromSites && !sites.installer.isEmpty())
        installer = expandedInstaller(sites.installer, changes.appliedTo(document.facts(), -1));
    qint64 bytes = -1;
    if (!installer.isEmpty()) {
        try {
            bytes = LineChanges::installerBytes(installer);
            changes.installer = installer;
            if (!keys.contains(Release::SizeKey))
                keys << Release::SizeKey;
        } catch (const PlatformError &error) {
            report.refusals << withReason(error);
        }
    }
    for (int key : std::as_const(keys)) {
        try {
            LineOrder::requireReached(document.grid(), key, formName);
        } catch (const PlatformError &error) {
            report.refusals << error.message();
        }
    }
    if (!report.refusals.isEmpty())
        return report;

    // The release on a copy of the texts: the document takes it once the files are in place.
    LineTexts texts = document.texts();
    const QString oldVersion = texts.text(Release::VersionKey, BoxColumn::Text);
    changes.applyTo(texts, bytes);
    const Facts facts = Facts::fromTexts(texts);
    report.placeholders = placeholdersOf(facts);
    const QList<int> old = Release::linesHoldingVersion(
        [&texts](int key) { return texts.text(key, BoxColumn::Text); }, oldVersion,
        texts.text(Release::VersionKey, BoxColumn::Text));
    for (int key : old)
        report.oldVersion.append({key, lineCaption(facts, key)});

    Outputs outputs;
    outputs.reads(installer);
    // The installer's exact size stays with the form (size= in NAME.sites), so that every later
    // PAD file has it too; without an installer now, the size kept last time counts while the
    // size line still says what that release wrote.
    if (bytes >= 0 && !sitesFile.isEmpty()) {
        const QByteArray kept =
            QFileInfo(sitesFile).isFile() ? TextFile::readFile(sitesFile) : QByteArray();
        outputs.add(sitesFile, SitesFile::withInstallerBytes(kept, bytes));
    } else {
        outputs.reads(sitesFile);
        bytes = SitesFile::exactInstallerBytes(sites, texts.text(Release::SizeKey, BoxColumn::Text));
    }
    if (request.writeSites) {
        addSiteTexts(sites, facts, bytes, outputs, report);
        addChannelFiles(sites, facts, installer, outputs, report);
    }
    // One writer at a time: a second release, a set or an import of this form waits for this
    // one, and this one writes nothing over a change made since the form was read.
    std::optional<FormLock> lock;
    if (!form.isEmpty()) {
        if (!request.checkOnly) {
            try {
                lock.emplace(form);
            } catch (const PlatformError &error) {
                report.refusals << error.message();
                return report;
            }
        }
        // The form's own order, wrappers and settings, also while a layout is shown.
        const QStringList categories = facts.categories();
        FormDocument::addFormFiles(outputs, form, document.gridToSave(texts), &categories,
                                   document.settingsToSave().isEmpty()
                                       ? nullptr
                                       : &document.settingsToSave());
        outputs.journalBeside(form);
        outputs.checkBeforePlacing([&document, form, formName] {
            return document.savingOverwritesChange(form)
                       ? Texts::tr("%1 changed on disk since it was read; nothing was written. "
                                   "Run the release again on the form as it is now")
                             .arg(formName)
                       : QString();
        });
    }
    const bool done = writeOutputs(outputs, report);
    if (!done && report.written.isEmpty())
        return report;
    // A line named for a fact takes its name with its text.
    for (int key : std::as_const(keys)) {
        for (BoxColumn column : {BoxColumn::Category, BoxColumn::Before, BoxColumn::Text})
            document.setText(key, column, texts.text(key, column));
    }
    document.setVersionBefore(oldVersion);
    document.bringGridUpToDate();
    if (!form.isEmpty() && report.written.contains(form))
        document.markSaved();
    return report;
}

} // namespace velmora::UseCases
