#include "dialogs/SiteCommands.h"

#include "dialogs/NewReleaseDialog.h"
#include "dialogs/SitesDialog.h"
#include "document/FormDocument.h"
#include "document/Release.h"
#include "interchange/FactsImport.h"
#include "interchange/PadExport.h"
#include "platform/ProgramBox.h"
#include "storage/SitesExport.h"

#include <QDate>
#include <QDir>
#include <QProgressDialog>

namespace velmora {

namespace {

const QString kFactsFilter =
    QStringLiteral("PAD and AppStream Files ( *.xml )|*.xml|All Files ( *.* )|*.*");
const QString kPadFilter = QStringLiteral("PAD Files ( *.xml )|*.xml");

} // namespace

SiteCommands::SiteCommands(QWidget *window, const Services &services, FormDocument &document,
                           std::function<void()> saveForm)
    : m_window(window), m_services(services), m_doc(document), m_saveForm(std::move(saveForm)),
      m_factsDialog(FileDialog::Mode::Open, kFactsFilter, QStringLiteral("*.xml"), false),
      m_padDialog(FileDialog::Mode::Save, kPadFilter, QStringLiteral("*.xml"), true) {
    // Each command's file dialog is captioned with the command.
    m_factsDialog.setTitle(tr("Import Facts"));
    m_padDialog.setTitle(tr("Export PAD"));
}

Sites SiteCommands::rememberedSites() const {
    const QString form = m_doc.fileName();
    return form.isEmpty() ? Sites() : SitesFile::load(SitesFile::fileFor(form)).sites;
}

void SiteCommands::reportPlaceholders(const QList<Placeholders::Problem> &problems) {
    if (problems.isEmpty())
        return;
    QStringList lines{tr("Placeholders left as typed:")};
    for (const Placeholders::Problem &problem : problems)
        lines << problem.message() + QLatin1Char('.');
    ProgramBox::show(m_window, QMessageBox::Warning, m_services.title,
                     lines.join(QLatin1Char('\n')));
}

void SiteCommands::exportForAllSites() {
    SitesDialog dialog(m_services, m_window);
    dialog.setSites(rememberedSites());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Sites sites = dialog.sites();
    // The choice is kept with a form that has a file; a new form has nowhere to keep it.
    if (!m_doc.fileName().isEmpty())
        SitesFile::save(SitesFile::fileFor(m_doc.fileName()), sites);
    if (const std::optional<Written> written = writeSites(sites, true))
        // Nothing written is a warning, whatever the reason.
        ProgramBox::show(m_window,
                         written->count == 0 ? QMessageBox::Warning : QMessageBox::Information,
                         m_services.title, written->summary);
}

std::optional<SiteCommands::Written> SiteCommands::writeSites(const Sites &remembered,
                                                              bool askBeforeReplacing) {
    // The folder the form remembers is made when it is missing, with its parents.
    QDir().mkpath(remembered.folder);
    // What is typed counts, whether or not it has reached the grid; the form itself stays.
    SitesExport sites(remembered.layouts, remembered.folder, m_doc.facts());
    const int existing = int(sites.existingTargets().size());
    if (askBeforeReplacing && existing > 0 &&
        ProgramBox::show(m_window, QMessageBox::Question, m_services.title,
                         existing == 1 ? tr("Replace 1 existing file?")
                                       : tr("Replace %1 existing files?").arg(existing),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return std::nullopt;
    QProgressDialog progress(tr("Writing the site texts ..."), tr("Cancel"), 0, sites.count(),
                             m_window);
    progress.setWindowTitle(m_services.title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    sites.writeAll([&progress](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    progress.reset();
    Written written{sites.summary(), sites.writtenCount()};
    if (!remembered.padFile.isEmpty()) {
        QList<Placeholders::Problem> problems;
        const QList<RuleBreak> broken = writePadFile(
            remembered.padFile, Placeholders::expandFacts(m_doc.facts(), &problems));
        written.summary += QLatin1Char('\n') + padExportSummary(remembered.padFile, broken);
        ++written.count;
    }
    return written;
}

bool SiteCommands::newRelease() {
    const Sites sites = rememberedSites();
    const bool withSites = !sites.layouts.isEmpty() && !sites.folder.isEmpty();
    NewReleaseDialog dialog(m_services, m_window);
    dialog.setRelease({m_doc.text(Release::VersionKey, BoxColumn::Text),
                       Release::dateText(QDate::currentDate(),
                                         m_doc.text(Release::DateKey, BoxColumn::Text)),
                       QString(), true},
                      withSites);
    if (withSites) {
        // Asked here, once: the texts of the last release are what a new release replaces.
        const int existing =
            int(SitesExport(sites.layouts, sites.folder, Facts()).existingTargets().size());
        dialog.setReplacedCount(existing);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const NewRelease release = dialog.release();
    const QList<int> old = m_doc.newRelease(release.version, release.date, release.installer);

    QStringList lines;
    QMessageBox::Icon icon = QMessageBox::Warning;
    if (release.writeSites && withSites) {
        m_doc.bringGridUpToDate();
        const Written written = *writeSites(sites, false);
        lines << written.summary;
        if (written.count > 0 && old.isEmpty())
            icon = QMessageBox::Information;
    }
    if (!old.isEmpty()) {
        if (!lines.isEmpty())
            lines << QString();
        lines << tr("These lines still hold the version before:");
        for (int key : old)
            lines << tr("line %1 (%2)")
                         .arg(key)
                         .arg(FieldCatalogue::hasEditableCategory(key)
                                  ? m_doc.text(key, BoxColumn::Category)
                                  : QString::fromLatin1(FieldCatalogue::line(key).category));
    }
    if (lines.isEmpty())
        return true;
    // The release ends in one box; its Save keeps the released form in one more click.
    lines << QString() << tr("The form itself is not saved yet.");
    if (ProgramBox::show(m_window, icon, m_services.title, lines.join(QLatin1Char('\n')),
                         QMessageBox::Save | QMessageBox::Close, QMessageBox::Close,
                         QStringLiteral("ReleaseSummary")) == QMessageBox::Save)
        m_saveForm();
    return true;
}

void SiteCommands::importFacts() {
    if (!m_services.runFileDialog(m_factsDialog, m_window))
        return;
    const QString fileName = m_factsDialog.fileName();
    // The whole file is read and checked before any box changes.
    const ImportedFacts imported = readFactsFile(fileName);
    Facts facts = m_doc.facts();
    const AppliedImport applied = applyImport(imported, facts);
    m_doc.takeFacts(facts, applied.filledKeys, applied.categoryKeys, applied.beforeTexts);
    ProgramBox::show(m_window, QMessageBox::Information, m_services.title,
                     importSummary(fileName, imported, applied));
}

void SiteCommands::exportPad() {
    if (!m_services.runFileDialog(m_padDialog, m_window))
        return;
    const QString fileName = m_padDialog.fileName();
    QList<Placeholders::Problem> problems;
    const QList<RuleBreak> broken =
        writePadFile(fileName, Placeholders::expandFacts(m_doc.facts(), &problems));
    reportPlaceholders(problems);
    ProgramBox::show(m_window, QMessageBox::Information, m_services.title,
                     padExportSummary(fileName, broken));
}

} // namespace velmora
