#include "dialogs/SiteCommands.h"

#include "document/ExportForAllSites.h"
#include "document/FormDocument.h"
#include "document/ImportFacts.h"
#include "document/NewLayout.h"
#include "document/PadExport.h"
#include "document/Release.h"
#include "document/Report.h"
#include "interchange/FactsImport.h"
#include "interchange/PadExport.h"
#include "model/LineOrder.h"
#include "model/Release.h"
#include "platform/ProgramBox.h"
#include "storage/FileNoEx.h"
#include "storage/SitesExport.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace velmora {

namespace {

const QString kFactsFilter =
    QStringLiteral("PAD and AppStream Files ( *.xml )|*.xml|All Files ( *.* )|*.*");
const QString kPadFilter = QStringLiteral("PAD Files ( *.xml )|*.xml");
const QString kLayoutFilter = QStringLiteral("Form Files ( *.frm )|*.frm|All Files ( *.* )|*.*");

} // namespace

SiteCommands::SiteCommands(QWidget *window, const WindowServices &services, FormDocument &document,
                           std::function<void(const QString &)> showStatus,
                           std::function<bool(const QString &, const QString &)> mayWriteOver,
                           std::function<void()> showProblems)
    : m_window(window), m_services(services), m_doc(document), m_showStatus(std::move(showStatus)),
      m_mayWriteOver(std::move(mayWriteOver)), m_showProblems(std::move(showProblems)),
      m_factsDialog(FileDialog::Mode::Open, kFactsFilter, QStringLiteral("*.xml"), false),
      m_padDialog(FileDialog::Mode::Save, kPadFilter, QStringLiteral("*.xml"), true),
      m_layoutDialog(FileDialog::Mode::Save, kLayoutFilter, QStringLiteral("*.frm"), true) {
    // Each command's file dialog is captioned with the command.
    m_factsDialog.setTitle(tr("Import Facts"));
    m_padDialog.setTitle(tr("Export PAD"));
    m_layoutDialog.setTitle(tr("Save the New Layout"));
}

Sites SiteCommands::rememberedSites() const {
    const QString form = m_doc.fileName();
    return form.isEmpty() ? Sites() : SitesFile::load(SitesFile::fileFor(form)).sites;
}

namespace {

// The report in the window: what was written first, then what needs the author's eye.
// The box's text: what was written, what failed, then the findings up to a screenful (the list of
// problems holds every one of them, each with its box), then the remarks.
QString reportBoxText(UseCases::Report report) {
    using Kind = UseCases::ReportLine::Kind;
    constexpr int ShownFindings = 8;
    // A value that breaks its rule is worth more of the box than one left out.
    std::stable_partition(report.padRules.begin(), report.padRules.end(),
                          [](const RuleBreak &rule) { return !rule.isMissing(); });
    const QList<UseCases::ReportLine> lines = UseCases::reportLines(report);
    // The PAD file's rules are named under one line that names the file, not each after its
    // whole path.
    const QString padPrefix =
        report.padFile.isEmpty() ? QString() : report.padFile + QLatin1String(": ");
    bool padNamed = false;
    QStringList texts;
    for (Kind kind : {Kind::Done, Kind::Failure, Kind::Finding, Kind::Warning}) {
        int findings = 0;
        for (const UseCases::ReportLine &line : lines) {
            if (line.kind != kind)
                continue;
            if (kind == Kind::Finding && ++findings > ShownFindings)
                continue;
            if (kind == Kind::Finding && !padPrefix.isEmpty() && line.text.startsWith(padPrefix)) {
                if (!padNamed)
                    texts << SiteCommands::tr("The PAD file %1:")
                                 .arg(QFileInfo(report.padFile).fileName());
                padNamed = true;
                texts << QLatin1String("  ") + line.text.mid(padPrefix.size());
                continue;
            }
            texts << line.text;
        }
        if (findings > ShownFindings)
            texts << SiteCommands::tr("... and %1 more, each in the list of problems.")
                         .arg(findings - ShownFindings);
    }
    return texts.join(QLatin1Char('\n'));
}

// A failure, or nothing written, is a warning; else what was found decides.
QMessageBox::Icon reportIcon(const UseCases::Report &report) {
    return ProgramBox::iconFor(report.failed() || report.written.isEmpty() ||
                               report.needsAttention());
}

// Whether the report found anything the list of problems shows: a site's check, a placeholder,
// a PAD rule, a setting not understood, a line still holding the version before.
bool foundProblems(const UseCases::Report &report) {
    return report.strictFindings() > 0 || !report.oldVersion.isEmpty();
}

} // namespace

void SiteCommands::showReport(const UseCases::Report &report, const QString &command,
                              const QString &name) {
    Report box;
    box.icon = reportIcon(report);
    box.caption = ProgramBox::captionFor(command);
    box.text = reportBoxText(report);
    box.name = name;
    const bool leadsOn = foundProblems(report) && m_showProblems;
    if (leadsOn)
        box.leadingOn = tr("&Problems ...");
    if (m_services.showReport(box, m_window) && leadsOn)
        m_showProblems();
}

bool SiteCommands::askYesNo(const QString &command, const QString &text,
                            const QString &name) const {
    return m_services.ask(ProgramBox::yesNo(ProgramBox::captionFor(command), text, name),
                          m_window) == QMessageBox::Yes;
}

void SiteCommands::exportForAllSites() {
    const Sites remembered = rememberedSites();
    const std::optional<Sites> chosen =
        m_services.dialogs.chooseSites(remembered, m_services, m_window);
    if (!chosen)
        return;
    UseCases::SitesExportRequest request;
    request.sites = *chosen;
    // The dialog does not show the installer: the form keeps the one it names.
    request.sites.installer = remembered.installer;
    // What is typed counts, whether or not it has reached the grid; the form itself stays.
    request.facts = m_doc.facts();
    const QString form = m_doc.fileName();
    // The choice is kept with a form that has a file, once the export is done; a new form has
    // nowhere to keep it.
    if (!form.isEmpty()) {
        request.sitesFile = SitesFile::fileFor(form);
        request.factsFiles = {form, categoryFileName(form)};
    }
    request.confirm = [this](const QStringList &replaced) {
        const qsizetype existing = replaced.size();
        return askYesNo(tr("Export for All Sites"),
                        existing == 1 ? tr("Replace 1 existing file?")
                                      : tr("Replace %1 existing files?").arg(existing));
    };
    const UseCases::Report report = UseCases::exportForAllSites(request);
    if (report.declined)
        return;
    showReport(report, tr("Export for All Sites"), QStringLiteral("SitesReport"));
}

bool SiteCommands::newRelease() {
    const Sites sites = rememberedSites();
    const bool withSites = !sites.layouts.isEmpty() && !sites.folder.isEmpty();
    NewReleaseRequest asked;
    asked.proposed = {m_doc.text(Release::VersionKey, BoxColumn::Text),
                      UseCases::releaseDate(m_doc, QDate::currentDate()), QString(), true};
    asked.sitesAvailable = withSites;
    if (!sites.installer.isEmpty())
        asked.installerFor = [this](const QString &version) {
            return UseCases::rememberedInstaller(m_doc,
                                                 {{QString::number(Release::VersionKey), version}});
        };
    if (withSites) {
        // Asked here, once: the texts of the last release are what a new release replaces.
        asked.replacedCount =
            int(SitesExport(sites.layouts, sites.folder, Facts()).existingTargets().size());
        asked.padReplaced = !sites.padFile.isEmpty() && QFileInfo::exists(sites.padFile);
    }
    const std::optional<NewRelease> confirmed =
        m_services.dialogs.askRelease(asked, m_services, m_window);
    if (!confirmed)
        return false;
    // The release saves the form: a change made to its file outside is not written over unasked.
    if (!m_doc.fileName().isEmpty() && !m_mayWriteOver(m_doc.fileName(), tr("New Release"))) {
        m_showStatus(tr("No release: nothing was written, every file is as it was."));
        return false;
    }
    const NewRelease &release = *confirmed;
    UseCases::ReleaseRequest request;
    request.lines = {{QString::number(Release::VersionKey), release.version}};
    request.date = release.date;
    // The dialog's box holds the installer: filled from NAME.sites, changed or cleared by the
    // author.
    request.installer = release.installer;
    request.installerFromSites = false;
    request.writeSites = release.writeSites && withSites;
    const UseCases::Report report = UseCases::release(m_doc, request);
    using Kind = UseCases::ReportLine::Kind;
    // The status bar names the release and the files it wrote.
    QString done = UseCases::reportText(report, {Kind::Done});
    if (!report.written.isEmpty()) {
        QStringList names;
        for (const QString &file : report.written)
            names << QFileInfo(file).fileName();
        if (done.endsWith(QLatin1Char('.')))
            done.chop(1);
        done = tr("Release %1: %2: %3.")
                   .arg(release.version.trimmed(), done, names.join(QLatin1String(", ")));
    }
    m_showStatus(done);
    if (report.needsAttention())
        showReport(report, tr("New Release"), QStringLiteral("ReleaseSummary"));
    return !report.failed();
}

void SiteCommands::importFacts() {
    if (!m_services.runFileDialog(m_factsDialog, m_window))
        return;
    // The whole file is read and checked before any box changes; lines that hold text are written
    // over only when the author says so.
    UseCases::ImportRequest request{m_factsDialog.fileName(), false, {}};
    request.confirm = [this](const QStringList &overwritten) {
        return askYesNo(tr("Import Facts"),
                        tr("The file writes over these lines:\n%1\n\nWrite over them?")
                            .arg(overwritten.join(QLatin1Char('\n'))),
                        QStringLiteral("ImportQuestion"));
    };
    const UseCases::Report report = UseCases::importFacts(m_doc, request);
    if (report.declined)
        return;
    using Kind = UseCases::ReportLine::Kind;
    Report box;
    box.caption = ProgramBox::captionFor(tr("Import Facts"));
    box.text = UseCases::reportText(report, {Kind::Done});
    box.name = QStringLiteral("ImportReport");
    m_services.showReport(box, m_window);
}

void SiteCommands::exportPad() {
    // The PAD file the form's sites remember, else pad_file.xml in the form's folder.
    const QString remembered = rememberedSites().padFile;
    m_padDialog.setFileName(remembered.isEmpty() ? m_doc.folder() + QStringLiteral("pad_file.xml")
                                                 : remembered);
    if (!m_services.runFileDialog(m_padDialog, m_window))
        return;
    UseCases::PadRequest request;
    request.facts = m_doc.facts();
    request.output = m_padDialog.fileName();
    const QString form = m_doc.fileName();
    if (!form.isEmpty())
        request.factsFiles = {form, categoryFileName(form)};
    const UseCases::Report report = UseCases::exportPad(request);
    showReport(report, tr("Export PAD"), QStringLiteral("PadReport"));
}

bool SiteCommands::newLayoutFromSample() {
    const std::optional<NewLayoutChoice> chosen = m_services.dialogs.layoutFromSample(
        m_doc.folder(), UseCases::readyMadeShapes(), m_services, m_window);
    if (!chosen)
        return false;
    m_layoutDialog.setFileName(m_doc.folder());
    if (!m_services.runFileDialog(m_layoutDialog, m_window))
        return false;
    UseCases::NewLayoutRequest request;
    request.labels = chosen->labels;
    request.shape = chosen->shape;
    request.output = m_layoutDialog.fileName();
    // The open form is never made a layout of.
    if (!m_doc.fileName().isEmpty())
        request.reads << m_doc.fileName();
    const UseCases::Report report = UseCases::newLayout(request);
    if (report.failed()) {
        showReport(report, tr("New Layout from Sample"), QStringLiteral("LayoutReport"));
        return false;
    }
    m_doc.applyLayout(request.output);
    using Kind = UseCases::ReportLine::Kind;
    m_showStatus(UseCases::reportText(report, {Kind::Done}));
    return true;
}

void SiteCommands::wrapRows(const QList<int> &selectedRows) {
    const CellStore &grid = m_doc.lineOrder().cells();
    WrapRowsRequest asked;
    asked.selectedRows = int(selectedRows.size());
    asked.label = selectedRows.isEmpty() ? QString()
                                         : grid.cell(GridColumn::Label, selectedRows.constFirst());
    asked.pattern = m_wrapPattern;
    const std::optional<WrapRows> confirmed = m_services.dialogs.wrapRows(asked, m_window);
    if (!confirmed)
        return;
    const std::optional<LayoutSample::Wrap> wrap = LayoutSample::Wrap::parse(confirmed->pattern);
    if (!wrap)
        return;
    m_wrapPattern = confirmed->pattern;
    QList<int> rows = selectedRows;
    if (confirmed->allRows || rows.isEmpty()) {
        rows.clear();
        for (int row = 1; row < grid.rowCount(); ++row)
            rows << row;
    }
    // What the boxes hold goes into the grid first, so that no typing is lost; then each row's
    // line takes the wrappers, and the grid follows the lines.
    m_doc.bringGridUpToDate();
    for (int row : std::as_const(rows)) {
        const std::optional<int> key = LineOrder::keyNumber(grid.cell(GridColumn::Key, row));
        if (!key || *key < 1 || *key > FieldCatalogue::LineCount)
            continue;
        const QString label = grid.cell(GridColumn::Label, row);
        m_doc.setText(*key, BoxColumn::Before, wrap->beforeFor(label));
        m_doc.setText(*key, BoxColumn::After, wrap->afterFor(label));
    }
    m_doc.fieldsToGrid();
}

} // namespace velmora
