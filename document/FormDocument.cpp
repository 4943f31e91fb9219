#include "document/FormDocument.h"

#include "document/Outputs.h"
#include "model/Placeholders.h"
#include "model/Release.h"
#include "model/SiteText.h"
#include "platform/Errors.h"
#include "storage/CategoryFile.h"
#include "storage/FileNoEx.h"
#include "storage/FormFile.h"
#include "storage/FormLock.h"
#include "storage/LastFileLocation.h"
#include "storage/SiteSettingsFile.h"
#include "storage/TextFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace velmora {

FormDocument::FormDocument(QObject *parent) : QObject(parent), m_texts(LineTexts::defaults()) {}

void FormDocument::setText(int key, BoxColumn column, const QString &text) {
    if (!m_texts.setText(key, column, text))
        return;
    m_status.changed();
    Q_EMIT textChanged(key, column);
}

void FormDocument::takeFacts(const Facts &facts, const QList<int> &textKeys,
                             const QList<int> &categoryKeys,
                             const QMap<int, QString> &beforeTexts) {
    for (int key : textKeys)
        setText(key, BoxColumn::Text, facts.text(key));
    for (int key : categoryKeys) {
        setText(key, BoxColumn::Category, facts.category(key));
        labelRows(key);
    }
    for (auto it = beforeTexts.cbegin(); it != beforeTexts.cend(); ++it)
        setText(it.key(), BoxColumn::Before, it.value());
}

void FormDocument::labelRows(int key) {
    const QString label = text(key, BoxColumn::Category);
    m_lineOrder.change([&](GridCells &grid) { LineOrder::setLabel(grid, key, label); });
}

void FormDocument::nameLine(int key, const QString &name) {
    setText(key, BoxColumn::Category, name);
    setText(key, BoxColumn::Before, LineNames::beforeText(name));
    labelRows(key);
}

void FormDocument::announce(const LineTexts &before) {
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        for (BoxColumn column :
             {BoxColumn::Category, BoxColumn::Before, BoxColumn::Text, BoxColumn::After}) {
            if (m_texts.text(key, column) != before.text(key, column))
                Q_EMIT textChanged(key, column);
        }
    }
}

QString FormDocument::folder() const {
    return m_fileName.isEmpty() ? QString()
                                : QFileInfo(m_fileName).absolutePath() + QLatin1Char('/');
}

QString FormDocument::categoryFile() const {
    return m_fileName.isEmpty() ? QString() : categoryFileName(m_fileName);
}

FormDocument::DiskNews FormDocument::diskNews() {
    if (m_fileName.isEmpty())
        return DiskNews::None;
    const DiskChange change = diskChange();
    if (!change.any())
        return DiskNews::None;
    const FileStamp form = FileStamp::of(m_fileName);
    const FileStamp categories = FileStamp::of(categoryFile());
    if (form.sameAs(m_toldForm) && categories.sameAs(m_toldCategories))
        return DiskNews::None;
    m_toldForm = form;
    m_toldCategories = categories;
    if (change.form == FileStamp::Change::Removed)
        return DiskNews::Removed;
    return m_status.unsaved() ? DiskNews::Ask : DiskNews::ReadAgain;
}

void FormDocument::diskNewsTold() {
    m_toldForm = FileStamp::of(m_fileName);
    m_toldCategories = FileStamp::of(categoryFile());
}

void FormDocument::stampFiles(const FileStamp &form, const FileStamp &categories) {
    m_toldForm = FileStamp();
    m_toldCategories = FileStamp();
    m_formStamp = form;
    m_categoriesStamp = categories.isNull() ? FileStamp::of(categoryFile()) : categories;
    Q_EMIT filesStamped();
}

void FormDocument::forgetFiles() {
    m_toldForm = FileStamp();
    m_toldCategories = FileStamp();
    m_formStamp = FileStamp();
    m_categoriesStamp = FileStamp();
    Q_EMIT filesStamped();
}

FormDocument::DiskChange FormDocument::diskChange() const {
    return {m_formStamp.compare(), m_categoriesStamp.compare()};
}

bool FormDocument::savingOverwritesChange(const QString &fileName) const {
    if (m_fileName.isEmpty() || fileName.isEmpty() ||
        (QFileInfo(fileName).absoluteFilePath() != m_fileName &&
         !TextFile::sameFile(fileName, m_fileName)))
        return false;
    const DiskChange change = diskChange();
    return change.form == FileStamp::Change::Changed ||
           change.categories == FileStamp::Change::Changed;
}

void FormDocument::start() {
    m_status.started();
    m_lineOrder.setColumnCount(GridColumn::Count);
    m_lineOrder.setRowCount(LineOrder::GridRows);
    initLineOrder();
}

void FormDocument::initLineOrder() {
    m_lineOrder.change([this](GridCells &grid) { LineOrder::initLineOrder(grid, m_texts); });
}

void FormDocument::fieldsToGrid() {
    m_lineOrder.change([this](GridCells &grid) { LineOrder::fieldsToGrid(m_texts, grid); });
}

void FormDocument::gridToFields() {
    const LineTexts before = m_texts;
    bool changed = false;
    // A key that is not a number stops the walk with the earlier rows taken; those count too.
    const auto done = qScopeGuard([&] {
        if (changed || m_texts != before)
            m_status.changed();
        announce(before);
    });
    changed = LineOrder::gridToFields(grid(), m_texts);
}

void FormDocument::bringGridUpToDate() {
    if (m_status.modified())
        fieldsToGrid();
}

void FormDocument::clearLineTexts() {
    m_lineOrder.change([](GridCells &grid) { LineOrder::clearLineTexts(grid); });
}

void FormDocument::update() {
    m_lineOrder.setRowCount(LineOrder::GridRows);
    fieldsToGrid();
}

QByteArray FormDocument::readInto(const QString &fileName) {
    QCryptographicHash hash(FileStamp::HashAlgorithm);
    m_lineOrder.setCells(FormFile::readForm(fileName, &hash));
    m_heldRows = std::max(grid().rowCount() - 1, 0);
    m_appliedLayout.clear();
    m_own.reset();
    return hash.result();
}

int FormDocument::siteLines() const {
    return m_siteSettings.lines > 0 ? std::min(m_siteSettings.lines, int(Preview::AllRows))
                                    : int(Preview::AllRows);
}

SiteText::Made FormDocument::siteText(SiteText::Checks checks) const {
    return SiteText::make(grid(), siteLines(), facts(), m_siteSettings, checks);
}

void FormDocument::setSiteSettings(const SiteSettings &settings) {
    if (settings == m_siteSettings)
        return;
    m_siteSettings = settings;
    m_status.changed();
    showSiteLines();
}

void FormDocument::showSiteLines() {
    m_lineOrder.setLeftOutAfter(m_siteSettings.lines > 0 ? siteLines() : -1);
    Q_EMIT siteSettingsChanged();
}

void FormDocument::loadSiteSettings(const QString &formFile) {
    m_siteSettings = SiteSettingsFile::load(SiteSettingsFile::fileFor(formFile)).settings;
    showSiteLines();
}

LineTexts FormDocument::ownTexts() const {
    LineTexts texts = m_texts;
    if (m_own) {
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
            for (BoxColumn column : {BoxColumn::Before, BoxColumn::After})
                texts.setText(key, column, m_own->texts.text(key, column));
        }
    }
    return texts;
}

CellStore FormDocument::ownGrid() const {
    return gridToSave(m_texts);
}

CellStore FormDocument::gridToSave(const LineTexts &texts) const {
    if (!m_own) {
        CellStore grid = m_lineOrder.cells();
        LineOrder::fieldsToGrid(texts, grid);
        return grid;
    }
    // The form's own wrappers; the texts and categories as given.
    LineTexts own = texts;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        for (BoxColumn column : {BoxColumn::Before, BoxColumn::After})
            own.setText(key, column, m_own->texts.text(key, column));
    }
    CellStore grid = m_own->grid;
    LineOrder::changedFieldsToGrid(own, m_own->texts, grid);
    return grid;
}

QString FormDocument::caption(const QString &makersNotice) const {
    const bool unnamed = m_fileName.isEmpty();
    QString text = unnamed && m_madeNew ? QStringLiteral("Velmora ") + makersNotice
                                        : QStringLiteral("Velmora v1.0       ") + makersNotice;
    if (!unnamed)
        text += QStringLiteral("  - ") + QFileInfo(m_fileName).fileName();
    if (!m_appliedLayout.isEmpty())
        text += QStringLiteral("  (layout %1)").arg(QFileInfo(m_appliedLayout).fileName());
    if (unnamed && m_madeNew)
        text += QStringLiteral("  - NEW -");
    return text;
}

void FormDocument::open(const QString &fileName) {
    // The settings are read before anything changes: a file that cannot be read refuses the form.
    // A run beside the form that a kill cut off is finished or undone first, so that the form
    // read is the one its files agree with.
    QString recovered;
    {
        const FormLock lock(fileName);
        recovered = UseCases::Outputs::recover(fileName);
    }
    const SiteSettingsFile::Loaded settings =
        SiteSettingsFile::load(SiteSettingsFile::fileFor(fileName));
    const QByteArray hash = readInto(fileName);
    m_recovered = recovered;
    m_siteSettings = settings.settings;
    showSiteLines();
    // A form cut off after some rows leaves the lines it lacks as a new form has them, never
    // holding the texts of the form open before.
    const LineTexts before = m_texts;
    m_texts = LineTexts::defaults();
    announce(before);
    loadCategories(categoryFileName(fileName));
    gridToFields();
    m_fileName = QFileInfo(fileName).absoluteFilePath();
    m_versionBefore.clear();
    stampFiles(FileStamp::ofHash(m_fileName, hash));
    m_status.opened();
    Q_EMIT shownChanged();
}

void FormDocument::addFormFiles(UseCases::Outputs &outputs, const QString &fileName,
                                const CellStore &grid, const QStringList *categories,
                                const SiteSettings *settings) {
    // The grid's rows are shared, not copied: the form is written from them a piece at a time.
    if (grid.rowCount() > 0 && grid.columnCount() > 0)
        outputs.add(fileName,
                    [grid](const FileBatch::Sink &sink) { FormFile::writeTo(grid, sink); });
    if (categories)
        outputs.add(categoryFileName(fileName), CategoryFile::write(*categories));
    // Only a form with settings has the file; one whose settings were all taken away loses it.
    const QString settingsFile = SiteSettingsFile::fileFor(fileName);
    if (settings && !settings->isEmpty())
        outputs.add(settingsFile, settings->toBytes());
    else if (settings)
        outputs.remove(settingsFile);
}

void FormDocument::save(const QString &fileName) {
    // With a layout shown, the form's own file gets the form; any other name gets the layout,
    // and so does the layout's own file, also when the form has no file yet.
    if (m_own && ((!m_fileName.isEmpty() && QFileInfo(fileName) != QFileInfo(m_fileName)) ||
                  QFileInfo(fileName) == QFileInfo(m_appliedLayout))) {
        saveShownLayout(fileName);
        return;
    }
    bringGridUpToDate();
    const CellStore written = m_own ? ownGrid() : m_lineOrder.cells();
    const FormLock lock(fileName);
    UseCases::Outputs outputs;
    outputs.makeMissingFolders(false);
    outputs.journalBeside(fileName);
    const QStringList categories = facts().categories();
    addFormFiles(outputs, fileName, written, &categories,
                 m_own ? &m_own->settings : &m_siteSettings);
    outputs.commit();
    if (m_own) {
        m_own->grid = written;
        m_own->texts = ownTexts();
    }
    m_fileName = QFileInfo(fileName).absoluteFilePath();
    // Written, so no longer another's change.
    stampFiles(FileStamp::of(m_fileName));
    m_status.saved();
    Q_EMIT shownChanged();
}

// The layout as shown, under a name of its own: how a layout is made or changed. The form stays
// open with its facts unsaved as they were; the file written is the layout shown from now on.
void FormDocument::saveShownLayout(const QString &fileName) {
    bringGridUpToDate();
    const FormLock lock(fileName);
    UseCases::Outputs outputs;
    outputs.makeMissingFolders(false);
    outputs.journalBeside(fileName);
    const QStringList categories = facts().categories();
    addFormFiles(outputs, fileName, m_lineOrder.cells(), &categories, &m_siteSettings);
    outputs.commit();
    m_appliedLayout = QFileInfo(fileName).absoluteFilePath();
    layoutWritten();
    m_status.exported();
    Q_EMIT shownChanged();
}

void FormDocument::saveLayout() {
    if (m_own)
        saveShownLayout(m_appliedLayout);
}

QStringList FormDocument::layoutShape() const {
    QStringList shape;
    if (!m_own)
        return shape;
    const GridCells &cells = grid();
    for (int row = 1; row < cells.rowCount(); ++row)
        shape << cells.cell(GridColumn::Key, row);
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        shape << m_texts.text(key, BoxColumn::Before) << m_texts.text(key, BoxColumn::After);
    return shape;
}

void FormDocument::layoutWritten() {
    m_layoutAsWritten = layoutShape();
    m_layoutSettingsAsWritten = m_siteSettings;
}

bool FormDocument::layoutUnsaved() const {
    return m_own &&
           (layoutShape() != m_layoutAsWritten || m_siteSettings != m_layoutSettingsAsWritten);
}

void FormDocument::loadCategories(const QString &fileName) {
    const QStringList texts = CategoryFile::load(fileName);
    const auto keys = FieldCatalogue::editableCategoryKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        setText(keys[i], BoxColumn::Category, texts.value(int(i)));
}

void FormDocument::saveCategories(const QString &fileName) const {
    CategoryFile::save(fileName, facts().categories());
}

void FormDocument::saveLast(const QString &lastFile) {
    // Until this run has work of its own, LastFile.frm keeps the work of the last run.
    if (!m_status.hasWork())
        return;
    bringGridUpToDate();
    // A layout shown is no work of the form's: the autosave keeps the form's own order. The
    // autosave is one set: the form, its categories, settings, the open form's name and stamps.
    UseCases::Outputs outputs;
    outputs.journalBeside(lastFile);
    const QStringList categories = facts().categories();
    addFormFiles(outputs, lastFile, m_own ? ownGrid() : m_lineOrder.cells(), &categories,
                 m_own ? &m_own->settings : &m_siteSettings);
    outputs.add(LastFileLocation::openFormFile(lastFile),
                LastFileLocation::openFormBytes(m_fileName));
    outputs.add(LastFileLocation::stampsFile(lastFile),
                LastFileLocation::stampsBytes(m_formStamp, m_categoriesStamp));
    outputs.commit();
}

void FormDocument::openLast(const QString &lastFile) {
    readInto(lastFile);
    // An autosave of an earlier version has no categories beside it: the form keeps its own.
    const QString categories = categoryFileName(lastFile);
    if (QFileInfo::exists(categories))
        loadCategories(categories);
    loadSiteSettings(lastFile);
    gridToFields();
    m_fileName = LastFileLocation::openForm(lastFile);
    m_versionBefore.clear();
    // What the autosaved window had read of the form's files, so that a change made on disk
    // since is still found; an autosave without it takes them as they stand now.
    const QPair<FileStamp, FileStamp> kept =
        LastFileLocation::stamps(lastFile, m_fileName, categoryFile());
    stampFiles(kept.first.isNull() ? FileStamp::of(m_fileName) : kept.first, kept.second);
    m_status.replaced();
    Q_EMIT shownChanged();
}

void FormDocument::newForm() {
    initLineOrder();
    clearLineTexts();
    gridToFields();
    m_fileName.clear();
    forgetFiles();
    m_appliedLayout.clear();
    m_own.reset();
    m_madeNew = true;
    m_heldRows = FieldCatalogue::LineCount;
    m_siteSettings = SiteSettings();
    m_versionBefore.clear();
    showSiteLines();
    m_status.replaced();
    Q_EMIT shownChanged();
}

void FormDocument::applyLayout(const QString &layoutFile) {
    // The layout is read and checked whole before anything of the form changes. The lines it
    // lacks keep the form's own wrappers, whichever layout was shown before.
    SiteText::AppliedLayout applied =
        SiteText::applyLayout(FormFile::readForm(layoutFile), facts(), ownTexts());
    SiteSettings settings = SiteSettingsFile::load(SiteSettingsFile::fileFor(layoutFile)).settings;
    // A layout cut down to fewer rows ends its site text after them, now and once saved.
    if (settings.lines <= 0 && applied.lines < Preview::AllRows)
        settings.lines = applied.lines;
    // The form's own order, wrappers and settings are kept apart from the first layout shown.
    if (!m_own) {
        bringGridUpToDate();
        m_own = OwnForm{m_lineOrder.cells(), m_texts, m_siteSettings};
    }
    m_lineOrder.setCells(std::move(applied.grid));
    m_appliedLayout = QFileInfo(layoutFile).absoluteFilePath();
    m_siteSettings = settings;
    showSiteLines();
    gridToFields();
    layoutWritten();
    m_status.changed();
    Q_EMIT shownChanged();
}

void FormDocument::showOwnOrder() {
    if (!m_own)
        return;
    const LineTexts before = m_texts;
    CellStore own = ownGrid();
    m_texts = ownTexts();
    m_siteSettings = m_own->settings;
    m_own.reset();
    m_appliedLayout.clear();
    m_lineOrder.setCells(std::move(own));
    showSiteLines();
    // The wrappers come back; the texts and categories stay as typed.
    announce(before);
    Q_EMIT shownChanged();
}

void FormDocument::setVersionBefore(const QString &version) {
    if (version.trimmed() != text(Release::VersionKey, BoxColumn::Text).trimmed())
        m_versionBefore = version;
}

void FormDocument::setLines(const QList<QPair<QString, QString>> &namedTexts,
                            const LineNames::Catalogue &catalogue) {
    QStringList names;
    for (const auto &named : namedTexts)
        names << named.first;
    const QList<LineNames::Place> places = LineNames::findAll(names, facts(), catalogue);
    // A line the transfers do not reach would lose its text at the next one: refused whole.
    const QString formName =
        m_fileName.isEmpty() ? tr("The form") : QFileInfo(m_fileName).fileName();
    for (const LineNames::Place &place : places)
        LineOrder::requireReached(grid(), place.key, formName);
    for (int i = 0; i < places.size(); ++i) {
        if (!places.at(i).newName.isEmpty())
            nameLine(places.at(i).key, places.at(i).newName);
        setText(places.at(i).key, BoxColumn::Text, namedTexts.at(i).second);
    }
}

void FormDocument::markSaved() {
    // Written by this form, so no change of another's.
    stampFiles(FileStamp::of(m_fileName));
    m_status.saved();
}

void FormDocument::exportText(const QString &fileName, const QString &previewText) {
    UseCases::Outputs outputs;
    outputs.writeIntoStreams();
    outputs.makeMissingFolders(false);
    outputs.add(fileName, Preview::exportBytes(previewText));
    outputs.commit();
    m_status.exported();
}

} // namespace velmora
