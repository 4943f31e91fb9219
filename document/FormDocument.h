#pragma once

#include "model/Facts.h"
#include "model/FormStatus.h"
#include "model/LineNames.h"
#include "model/LineOrder.h"
#include "model/LineOrderModel.h"
#include "model/LineTexts.h"
#include "model/SiteSettings.h"
#include "model/SiteText.h"
#include "storage/FileStamp.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace velmora {

namespace UseCases {
class Outputs;
}

// The whole form: the texts of the 81 lines and the 24 categories, the Line Order grid, the
// form's status and the file it was opened from or saved to. Every operation on a form is a verb
// here; the window binds its boxes, grid and commands to them, and the command line and the tests
// drive the same object.
//
// A text that really changes is announced (textChanged) and marks the form changed, whoever
// changed it: a box being typed into, a transfer from the grid, an import.
class FormDocument : public QObject {
    Q_OBJECT

public:
    explicit FormDocument(QObject *parent = nullptr);

    // The line texts.
    QString text(int key, BoxColumn column) const { return m_texts.text(key, column); }
    void setText(int key, BoxColumn column, const QString &text);
    const LineTexts &texts() const { return m_texts; }
    // The texts and categories of the lines, as the site texts and the PAD file take them.
    Facts facts() const { return Facts::fromTexts(m_texts); }
    // Texts and categories of the given lines from a set of facts, and before texts by key, each
    // as if typed; a line given its category this way is labelled so in the grid too. Every
    // import (the window's, import -o and import --into) names its lines through here.
    void takeFacts(const Facts &facts, const QList<int> &textKeys, const QList<int> &categoryKeys,
                   const QMap<int, QString> &beforeTexts = {});

    LineOrderModel &lineOrder() { return m_lineOrder; }
    const LineOrderModel &lineOrder() const { return m_lineOrder; }
    const GridCells &grid() const { return m_lineOrder.cells(); }

    const FormStatus &status() const { return m_status; }
    // A box was left holding another text than it had on entry.
    void boxLeftChanged() { m_status.boxLeftChanged(); }
    // A row of the grid was moved.
    void rowMoved() { m_status.changed(); }

    // A form's whole file set written under fileName, as Save, the autosave, set, import and a
    // release write it: the form from the grid, its category file, and its site settings file
    // (taken away when there are no settings). No categories or settings given: that file is
    // left as it is.
    static void addFormFiles(UseCases::Outputs &outputs, const QString &fileName,
                             const CellStore &grid, const QStringList *categories,
                             const SiteSettings *settings);
    // What opening the form found of a run beside it that a kill cut off, and did about it
    // (finished or undone); empty when all was well.
    QString recovered() const { return m_recovered; }

    // The form file last opened or saved, absolute; empty for a new form.
    QString fileName() const { return m_fileName; }
    // The layout shown around the facts, absolute; empty while the facts show their own order
    // (and once a form is opened or made new).
    QString appliedLayout() const { return m_appliedLayout; }
    // How many rows of lines the form file opened last held (its rows less the header); a form
    // cut short holds fewer than the 81 lines.
    int heldRows() const { return m_heldRows; }
    // The window's caption: the program's name and the maker's notice, then the open form's
    // file name ("  - facts.frm") and the layout shown around its facts; a form made by New File
    // that has no file yet ends in "  - NEW -".
    QString caption(const QString &makersNotice) const;
    // Its folder with a trailing slash; empty for a new form.
    QString folder() const;
    // The category file of the open form; empty for a new form.
    QString categoryFile() const;

    // What the open form file and its category file hold on disk against what the form last
    // read or wrote of them (Open File, Save File; Open Last File takes what the autosaved
    // window had read, kept beside the autosave): changed by someone else,
    // removed, or as they were. Nothing for a new form.
    struct DiskChange {
        FileStamp::Change form = FileStamp::Change::None;
        FileStamp::Change categories = FileStamp::Change::None;
        bool any() const {
            return form != FileStamp::Change::None || categories != FileStamp::Change::None;
        }
    };
    DiskChange diskChange() const;
    // Whether saving to fileName would write over a change made outside since the form read or
    // wrote its files: fileName is the open form's file, and it or its category file holds
    // other bytes than the form read or wrote. A removed file loses nothing when written again.
    bool savingOverwritesChange(const QString &fileName) const;
    // What the window does about a change of the form's files on disk, told once for each state
    // of the files: nothing (no change, or this one was told already), say that the form was
    // removed, read the form again (nothing unsaved), or ask first (unsaved changes).
    enum class DiskNews { None, Removed, ReadAgain, Ask };
    DiskNews diskNews();
    // The files as they are now count as told (the author answered while they may have changed).
    void diskNewsTold();
    // The settings of the site this form makes a text for (NAME.site beside NAME.frm): empty
    // for a form that has none, which then makes its text exactly as without them.
    const SiteSettings &siteSettings() const { return m_siteSettings; }
    // New settings are a change of the form.
    void setSiteSettings(const SiteSettings &settings);
    // How many grid rows the preview and the export hold: the settings' lines, else all 81.
    int siteLines() const;

    // The form's operations.
    void start();
    void initLineOrder();
    void fieldsToGrid();
    void gridToFields();
    // Copies the texts into the grid when they hold what it does not have yet.
    void bringGridUpToDate();
    void clearLineTexts();
    // Update Line Order: a grid of all lines holding the texts.
    void update();
    // The text the preview shows and the export writes, with what its making found.
    SiteText::Made siteText(SiteText::Checks checks = SiteText::Checks::Run) const;

    // Reads and checks the form file and its category file; a refused file changes nothing.
    void open(const QString &fileName);
    // Writes the form file, then its category file (a failing one is reported with the form file
    // written, and the form stays unsaved).
    void save(const QString &fileName);
    void loadCategories(const QString &fileName);
    void saveCategories(const QString &fileName) const;
    // The autosave: the form, its categories and the name of the open form file beside lastFile;
    // nothing until this run has work of its own.
    void saveLast(const QString &lastFile);
    void openLast(const QString &lastFile);
    void newForm();
    // Shows a site's layout around the texts; the facts stay, and so does every line of the form.
    // The form keeps its own order, labels, wrappers and settings apart: saving it under its own
    // name (or a new form under any name) writes those with the texts as typed, and saving it
    // under another name writes the layout shown, which then is the layout shown.
    void applyLayout(const QString &layoutFile);
    // Whether the layout shown holds changes its file does not: rows moved, before or after
    // texts or its settings changed since it was applied or saved. Texts and categories are the
    // form's and do not count. False while no layout is shown.
    bool layoutUnsaved() const;
    // Writes the layout shown under its own name, as Save File does under that name.
    void saveLayout();
    // Back from a layout to the form's own order, labels, wrappers and settings, with the texts
    // as typed; nothing when no layout is shown.
    void showOwnOrder();
    // Sets lines by name or number ("AppVersion", "26"), by the category of a line of pages
    // "Another", or by a fact of the catalogue, a free line being named for a fact no line holds
    // yet (LineNames::find). Raises UnknownLineError naming the first name that names no line,
    // NoFreeLineError, or UnreachedLineError for a line the transfers' walk does not reach (its
    // row stands after an empty key, or it has none), before anything changes.
    void setLines(const QList<QPair<QString, QString>> &namedTexts,
                  const LineNames::Catalogue &catalogue = {});
    // The form's file holds what the form holds now: a release wrote it with its texts.
    void markSaved();
    // What saving the form in place writes, with these texts in place of the ones typed: its own
    // grid and settings, also while a layout is shown.
    CellStore gridToSave(const LineTexts &texts) const;
    const SiteSettings &settingsToSave() const { return m_own ? m_own->settings : m_siteSettings; }
    // The version the last release of this form replaced, so that the lines still holding it
    // can be found while the author mends them; empty before a release, and once another form
    // is opened or made.
    QString versionBefore() const { return m_versionBefore; }
    // A release replaced this version (nothing when it stays the same).
    void setVersionBefore(const QString &version);

    // Writes the export of a preview text built from this form.
    void exportText(const QString &fileName, const QString &previewText);

Q_SIGNALS:
    void textChanged(int key, velmora::BoxColumn column);
    void siteSettingsChanged();
    // The open file, the layout shown or the caption changed.
    void shownChanged();
    // The form's files were read or written, or the form has none any more: what is on disk
    // is compared with them from now on.
    void filesStamped();

private:
    // Announces every text that differs from before.
    void announce(const LineTexts &before);
    // Reads and checks a form file into the grid, a piece at a time; the hash of its bytes, as
    // its stamp keeps it.
    QByteArray readInto(const QString &fileName);
    void loadSiteSettings(const QString &formFile);
    // The texts with the form's own wrappers (the shown layout's while one is shown).
    LineTexts ownTexts() const;
    // The form's own grid with the texts as typed.
    CellStore ownGrid() const;
    void saveShownLayout(const QString &fileName);
    // Names a line of pages "Another": its category, its before text (NAME=) and its grid label.
    void nameLine(int key, const QString &name);
    // The grid label of the line's rows: its category.
    void labelRows(int key);
    // Greys the rows the site text leaves out.
    void showSiteLines();

    // The form file and its category file as last read or written here; no stamp for the
    // category file takes it as it stands.
    void stampFiles(const FileStamp &form, const FileStamp &categories = FileStamp());
    void forgetFiles();

    LineTexts m_texts;
    LineOrderModel m_lineOrder;
    FormStatus m_status;
    QString m_fileName;
    QString m_appliedLayout;
    SiteSettings m_siteSettings;
    // While a layout is shown: the form's own grid, the texts as that grid held them, and the
    // form's own settings.
    struct OwnForm {
        CellStore grid;
        LineTexts texts;
        SiteSettings settings;
    };
    std::optional<OwnForm> m_own;
    // The layout shown as its file holds it: the keys in its order, then each line's before and
    // after texts; and its settings.
    QStringList layoutShape() const;
    void layoutWritten();
    QStringList m_layoutAsWritten;
    SiteSettings m_layoutSettingsAsWritten;
    bool m_madeNew = false;
    int m_heldRows = FieldCatalogue::LineCount;
    QString m_versionBefore;
    QString m_recovered;
    FileStamp m_formStamp;
    FileStamp m_categoriesStamp;
    // The files on disk as diskNews last told of them.
    FileStamp m_toldForm;
    FileStamp m_toldCategories;
};

} // namespace velmora
