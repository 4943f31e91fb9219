#pragma once

#include "document/Facts.h"
#include "document/FormStatus.h"
#include "document/LineOrder.h"
#include "document/LineOrderModel.h"
#include "document/LineTexts.h"
#include "document/SiteSettings.h"
#include "document/SiteText.h"
#include "storage/FileStamp.h"

#include <QMap>
#include <QObject>
#include <QString>

namespace velmora {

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
    // as if typed.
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

    // The form file last opened or saved, absolute; empty for a new form.
    QString fileName() const { return m_fileName; }
    // The layout applied last, absolute; empty once a form is opened or made new.
    QString appliedLayout() const { return m_appliedLayout; }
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
    QString previewText() const { return siteText(SiteText::Checks::Skip).text; }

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
    // Puts a site's layout around the texts; the facts stay, and so does every line of the form.
    void applyLayout(const QString &layoutFile);
    // A new release: the version (line 26) and the release date (line 35) as typed, and, with an
    // installer file, its size (line 28) in the unit the line uses. Returns the other lines that
    // still hold the version before. Raises FileOpenError for an installer that is missing or
    // not a regular file, before anything changes.
    QList<int> newRelease(const QString &version, const QString &date,
                          const QString &installerFile = {});
    // Sets lines by name or number ("AppVersion", "26"); raises UnknownLineError naming the
    // first name that names no line, before anything changes.
    void setLines(const QList<QPair<QString, QString>> &namedTexts);

    // Writes the export of a preview text built from this form.
    void exportText(const QString &fileName, const QString &previewText);

Q_SIGNALS:
    void textChanged(int key, velmora::BoxColumn column);
    void siteSettingsChanged();
    // The form's files were read or written, or the form has none any more: what is on disk
    // is compared with them from now on.
    void filesStamped();

private:
    // Announces every text that differs from before.
    void announce(const LineTexts &before);
    // Reads and checks a form file into the grid; its bytes.
    QByteArray readInto(const QString &fileName);
    void loadSiteSettings(const QString &formFile);
    void saveSiteSettings(const QString &formFile) const;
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
    FileStamp m_formStamp;
    FileStamp m_categoriesStamp;
};

} // namespace velmora
