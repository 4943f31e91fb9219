/*
 * Turns a list of layouts into site text files and keeps the outcome of each in its Site. The
 * constructor settles targets and refusals; after that the write methods and makeAll take sites in
 * list order through the shared m_next, so a site taken by one is not taken again by another.
 * Writing runs startNext, which makes the text and adds it to a batch, then finish, which commits
 * the batch and records what was placed. A failing site keeps its error and the export goes on.
 */
#include "storage/SitesExport.h"

#include "storage/SiteSettingsFile.h"

#include "model/SiteText.h"
#include "platform/Errors.h"
#include "storage/FileBatch.h"
#include "storage/FileNames.h"
#include "storage/FormFile.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace velmora {

// Conflicts are decided from names alone, before any layout is read, so refusals are known before
// the first write.
SitesExport::SitesExport(const QStringList &layoutFiles, const QString &folder, const Facts &facts)
    : m_facts(facts) {
    // The layouts and the targets mostly share a folder or two: each folder's links are resolved
    // once.
    QHash<QString, QString> folders;
    m_sites.reserve(layoutFiles.size());
    QSet<QString> layouts;
    for (const QString &layout : layoutFiles) {
        Site site;
        site.layoutFile = layout;
        site.targetFile = targetFileFor(layout, folder);
        m_sites.append(site);
        layouts.insert(TextFile::nameIdentity(layout, &folders));
    }
    // A target may not be one of the layouts, which would be lost, nor the target of an earlier
    // layout, whose text it would replace.
    QHash<QString, int> targets;
    // A second pass, because a target may equal a layout listed later: with b.frm and then b.txt
    // in the export folder, the target of b.frm is the second layout.
    for (int i = 0; i < count(); ++i) {
        const Site &site = m_sites.at(i);
        const QString target = TextFile::nameIdentity(site.targetFile, &folders);
        if (layouts.contains(target)) {
            m_refusals
                << tr("%1 is a layout of this export and is not written over").arg(site.targetFile);
        } else if (const auto earlier = targets.constFind(target); earlier != targets.cend()) {
            // The two-string arg() fills both places in one pass, so a "%2" inside a file name
            // stays as it is.
            m_refusals << tr("%1 gets the site text of %2 already")
                              .arg(site.targetFile, m_sites.at(*earlier).layoutFile);
        } else {
            // Each site adds one entry, empty when allowed, so m_refusals and m_sites share their
            // indexes.
            m_refusals << QString();
            targets.insert(target, i);
        }
    }
}

QString SitesExport::targetFileFor(const QString &layoutFile, const QString &folder) {
    return FileNames::withSuffix(layoutFile, QStringLiteral("txt"), folder);
}

// Refused targets are left out because the export will not write them. The disk is asked on each
// call, so the answer changes once files are written.
QStringList SitesExport::existingTargets() const {
    QStringList existing;
    for (int i = 0; i < count(); ++i) {
        const QString &target = m_sites.at(i).targetFile;
        if (m_refusals.at(i).isEmpty() && QFileInfo::exists(target))
            existing.append(target);
    }
    return existing;
}

namespace {

// Files waiting for the disk at once: a bound on the open files a long export holds.
constexpr int BatchSize = 256;

} // namespace

// Fills bytes and returns true only when the whole text was made; a refused site returns before
// any file is read.
bool SitesExport::make(int index, QByteArray &bytes) {
    Site &site = m_sites[index];
    // Set before the outcome is known, so that failures() also finds sites that end early.
    site.done = true;
    site.error = m_refusals.at(index);
    if (!site.error.isEmpty())
        return false;
    try {
        // The layout is read and checked whole before anything is written.
        const CellStore layout = FormFile::readForm(site.layoutFile);
        // A layout without settings costs one look for its settings file.
        const QString settingsFile = SiteSettingsFile::fileFor(site.layoutFile);
        // A settings file that is there but cannot be read throws, which fails this site rather
        // than exporting it without its settings.
        const SiteSettingsFile::Loaded settings = SiteSettingsFile::load(settingsFile);
        for (const SiteSettings::Warning &warning : settings.warnings)
            site.warnings << QFileInfo(settingsFile).fileName() + QStringLiteral(", ") +
                                 warning.text();
        const SiteText::Made made = SiteText::siteText(layout, m_facts, settings.settings);
        // Broken checks are reported but do not stop the text from being made.
        for (const SiteSettings::CheckBreak &check : made.checks)
            site.checks << check.text();
        site.checkBreaks = made.checks;
        site.placeholders = made.placeholders;
        bytes = Preview::exportBytes(made.text);
        return true;
    } catch (const PlatformError &error) {
        site.error = error.message();
        // Only a FileFailure carries a reason; for other platform errors the message has to do.
        if (const auto *failure = dynamic_cast<const FileFailure *>(&error))
            site.reason = failure->reason();
        return false;
    }
}

void SitesExport::startNext(FileBatch &batch, QList<int> &started) {
    // Moved on before the work, so a failing site is passed over and not tried again.
    const int index = m_next++;
    QByteArray bytes;
    if (!make(index, bytes))
        return;
    Site &site = m_sites[index];
    if (!batch.add(site.targetFile, bytes, &site.reason)) {
        site.error = FileCreateError(site.targetFile).message();
        return;
    }
    // Added only once the batch has accepted the file, because finish() matches the two by
    // position: if site 1 of 0, 1 and 2 fails, started is {0, 2} and the second commit result
    // belongs to site 2.
    started.append(index);
}

// Keeps the remaining texts in memory, in each Site's bytes; nothing goes to disk and written
// stays false.
void SitesExport::makeAll() {
    while (!atEnd()) {
        const int index = m_next++;
        make(index, m_sites[index].bytes);
    }
}

void SitesExport::finish(FileBatch &batch, const QList<int> &started) {
    const QList<bool> placed = batch.commit();
    for (int i = 0; i < started.size(); ++i) {
        Site &site = m_sites[started.at(i)];
        site.written = placed.at(i);
        if (!site.written)
            site.error = FileCreateError(site.targetFile).message();
    }
}

// True means a site was taken, not that its file was written; the Site tells that.
bool SitesExport::writeNext() {
    if (atEnd())
        return false;
    FileBatch batch;
    QList<int> started;
    startNext(batch, started);
    finish(batch, started);
    return true;
}

// Asks proceed before each site. Files waiting in a batch are not yet in writtenCount() when it is
// called.
void SitesExport::writeAll(const std::function<bool(int, int)> &proceed) {
    bool stopped = false;
    while (!atEnd() && !stopped) {
        FileBatch batch;
        QList<int> started;
        // The bound is on files in the batch, not sites tried: 600 good layouts go in batches of
        // 256, 256 and 88, and failed ones take up no room.
        while (!atEnd() && batch.count() < BatchSize) {
            if (proceed && !proceed(doneCount(), count())) {
                stopped = true;
                break;
            }
            startNext(batch, started);
        }
        // Runs after a stop as well, so texts already handed to the batch are still put in place.
        finish(batch, started);
    }
}

int SitesExport::writtenCount() const {
    int written = 0;
    for (const Site &site : m_sites)
        written += site.written ? 1 : 0;
    return written;
}

// Meant for use between batches: a site whose file still waits for its commit is done but not yet
// written, and would be listed.
QList<SitesExport::Site> SitesExport::failures() const {
    QList<Site> failed;
    for (const Site &site : m_sites) {
        if (site.done && !site.written)
            failed.append(site);
    }
    return failed;
}

// Counts breaks, not sites: one site with 3 and another with 2 give 5.
int SitesExport::checkCount() const {
    int broken = 0;
    for (const Site &site : m_sites)
        broken += int(site.checks.size());
    return broken;
}

QString SitesExport::summary() const {
    const int written = writtenCount();
    QStringList lines{written == 1 ? tr("1 file written.") : tr("%1 files written.").arg(written)};
    const QList<Site> failed = failures();
    for (const Site &site : failed)
        lines << QFileInfo(site.layoutFile).fileName() + QStringLiteral(": ") + site.error +
                     QLatin1Char('.');
    // Goes over all sites, so a site that failed after its settings were loaded still shows its
    // warnings.
    for (const Site &site : m_sites) {
        const QString name = QFileInfo(site.layoutFile).completeBaseName();
        for (const QString &warning : site.warnings)
            lines << name + QStringLiteral(": ") + warning;
        for (const QString &check : site.checks)
            lines << name + QStringLiteral(": ") + check;
    }
    // Sites left after a stop are in neither the written count nor the failures; with 7 of 10
    // done, this reports 3.
    const int left = count() - doneCount();
    if (left == 1)
        lines << tr("1 file not started.");
    else if (left > 1)
        lines << tr("%1 files not started.").arg(left);
    return lines.join(QLatin1Char('\n'));
}

} // namespace velmora
