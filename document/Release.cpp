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
        changes.lines.append({QString::number(Release::DateKey),
                              request.date.value_or(releaseDate(document, request.today))});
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
    outputs.reads(sitesFile);
    outputs.reads(installer);
    if (request.writeSites) {
        addSiteTexts(sites, facts, bytes, outputs, report);
        addChannelFiles(sites, facts, installer, outputs, report);
    }
    if (!form.isEmpty()) {
        // The form's own order, wrappers and settings, also while a layout is shown.
        outputs.add(form, FormFile::write(document.gridToSave(texts)));
        outputs.add(categoryFileName(form), CategoryFile::write(facts.categories()));
        if (!document.settingsToSave().isEmpty())
            outputs.add(SiteSettingsFile::fileFor(form), document.settingsToSave().toBytes());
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
