#pragma once

#include "dialogs/WindowServices.h"
#include "model/FieldCatalogue.h"
#include "model/Placeholders.h"
#include "platform/FileDialog.h"
#include "storage/FileStamp.h"

#include <QKeySequence>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class QToolButton;

namespace velmora {

class AutosaveSlot;
class FileWatcher;
class FormDocument;
class LinePages;
class ProblemList;
class ProblemsDialog;
class SiteCommands;
class TPanel;
class TjvStringGrid;
class TcwStatusBar;
class TFormInfo;
class Settings;
class TForm2;
class TForm3;
class WindowPlacement;

// The main window: toolbar, the ten pages, the Line Order grid, the preview and the status bar.
// The form itself is a FormDocument; the window binds its boxes, grid and commands to it.
class T_Form1 : public QWidget {
    Q_OBJECT
public:
    enum PageIndex {
        CompanyPage = 0,
        LineOrderPage = 7,
        PreviewPage = 8,
        AboutPage = 9,
    };

    // services: what the window needs from around the program; the real ones by default.
    explicit T_Form1(WindowServices services = WindowServices(), QWidget *parent = nullptr);
    ~T_Form1() override;

    // The two dialogs, children of this window, are handed to it once they exist: what they
    // compose goes to the Platforms and Install Suport boxes, and their option texts are loaded
    // and saved through this window's settings.
    void setDialogs(TForm2 *form2, TForm3 *form3);

    // What the caption and the About page show.
    static QString makersNotice();
    static QString homePageAddress();
    static QString mailAddress();
    static QStringList helpText();

    FormDocument &document() const { return *m_doc; }
    bool Modified() const;
    // Whether the form holds changes that no form file holds.
    bool hasUnsavedChanges() const;
    QString EnterText() const { return m_enterText; }
    int SelectedLine() const { return m_selectedLine; }

    TjvStringGrid *StringGrid() const { return m_grid; }
    QTabWidget *PageControl1() const { return m_pages; }
    QPlainTextEdit *Preview_RE() const { return m_preview; }
    // Under the preview, the placeholders its text left as typed; hidden when there are none.
    QLabel *previewNote() const { return m_previewNote; }
    QTimer *TimerDeAutoSave() const { return m_autoSaveTimer; }
    FileDialog &OpenDialog() { return m_openDialog; }
    FileDialog &SaveDialog() { return m_saveDialog; }
    FileDialog &SaveDialogExport() { return m_saveDialogExport; }

    // The boxes of a line; nullptr where the line has no such box.
    QLineEdit *lineEdit(int key, BoxColumn column) const;
    QPlainTextEdit *descriptionBox() const;

    // The texts of the line boxes as they stand, by key; a text set here is set as if typed.
    QString text(int key, BoxColumn column) const;
    void setText(int key, BoxColumn column, const QString &text);

    // Operations of the document.
    void InitLineOrder();
    void FieldsToGrid();
    void GridToFields();
    // Shows the preview of the grid and returns its text.
    QString BuildPreview();
    void OpenFormFile(const QString &fileName);
    void SaveFormFile(const QString &fileName);
    void SaveLastFile();
    void OpenLastFile();
    void NewFile();
    void LoadCategories(const QString &fileName);
    void SaveCategories(const QString &fileName);
    QString lastFileName() const;

    // Settings.
    // The window's settings key, Software\Zorvel\Velmora, in the services' settings folder.
    Settings settings() const;
    // The option texts of both dialogs; nothing without them.
    void SaveDialogTexts();
    void LoadDialogTexts();

    // The open form's files changed on disk, as far as the watcher can tell: with no unsaved
    // changes the form is read again, else the author is asked whether to; a removed form
    // is told in the status bar.
    void formFilesChanged();
    FileWatcher *fileWatcher() const { return m_fileWatcher.get(); }
    TcwStatusBar *statusBar() const { return m_statusBar; }

    // Opens the form named on the command line as Open File would; an error box when it cannot.
    void openFormAtStart(const QString &fileName);

    // The work left for after the first frame is done: every page holds its boxes and the
    // autosave is taken. Each part of it is also done when it is first needed before then.
    bool startFinished() const { return m_startFinished; }

    // Makes a page active from a command: PageControl1Change does not run.
    void showPage(int index);

    // The list of the form's problems beside the window, following what is typed; any report
    // can offer it. Made at its first showing.
    void showProblems();
    ProblemsDialog *problemsDialog() const;
    // Goes to a line's box, as from the list of problems: its page shown, the box focused and
    // its text selected.
    void goToLine(int key, BoxColumn column);

    // Toolbar and button handlers.
    void New_SBClick();
    void LastFile_SBClick();
    void OpenFile_SBClick();
    void SaveFile_SBClick();
    void UpdateList_SBClick();
    void Preview_SBClick();
    void Export_SBClick();
    void ApplyLayout_SBClick();
    void ExportAll_SBClick();
    void ImportFacts_SBClick();
    void ExportPad_SBClick();
    void NewRelease_SBClick();
    void SiteSettings_SBClick();
    void NewLayout_SBClick();
    void WrapRows_SBClick();
    // Back from the layout shown to the facts' own order.
    void OwnOrder_SBClick();
    void Problems_SBClick();
    void Options_SBClick();
    void Help_SBClick();
    void SelPlatf_SBClick();
    void InstallSup_SBClick();
    void Panel175Click();
    void Panel181Click();

    // Document handlers.
    void PageControl1Change();
    void TimerDeAutoSaveTimer();
    void StringGridMouseUp(int x, int y);
    void StringGridMouseMove(Qt::MouseButtons buttons, int x, int y);
    void StringGridSelectedRowChanged(int row);
    void StringGridRowMoved(int from, int to);

Q_SIGNALS:
    // The window has closed: the program ends.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    WindowServices m_services;
    ErrorReport m_errors;
    void buildToolbar();
    void buildShortcuts();
    void buildPages();
    void buildLineOrderPage(QWidget *page);
    void buildPreviewPage(QWidget *page);
    void buildStatusBar();
    void bindBoxes();
    void fitToPage(QWidget *page);

    void FormCreate();
    void FormCloseQuery();

    // A box's text changed: it goes into the document.
    void Edit_010101Change(int key, BoxColumn column);
    void Edit_010101Enter(QObject *sender);
    void Edit_010101Exit(QObject *sender);
    void FormKeyUp(QObject *sender, int key);

    // Ctrl+S.
    void saveInPlace();
    // The same; false when a new form's name was not given.
    bool savedInPlace();
    // Save File's dialog, then the save; false when the dialog was cancelled. It proposes the
    // layout shown when asked to, else the open form.
    bool saveAs(bool proposeLayout = false);
    void showWhatIsOpen();
    // The next or the previous page, as picked by the user.
    void nextPage();
    void previousPage();
    void focusFirstControl(QWidget *page);
    // The lines whose PAD element takes a value from a list offer it; on pages "Another" the
    // category names the element.
    void offerValues(int key);
    // Placeholders a made text left as typed, each with its line, in a box that offers the list
    // of problems.
    void reportPlaceholders();
    // The placeholders of the form's texts left as typed, one "line: problem" each.
    QStringList placeholderRows() const;
    // The preview page names the placeholders its text left as typed under the text.
    void showPreviewNote();
    // Asks before unsaved work is replaced; true when it may go. The command is the question's
    // caption.
    bool mayReplaceForm(const QString &command);
    // Asks before a layout shown with changes of its own is left (Save writes it under its own
    // name); true when it may go.
    bool mayLeaveLayout(const QString &command);
    // Asks before a save writes over a change made on disk by someone else; true when it may.
    bool mayWriteOver(const QString &fileName, const QString &command);
    // A question answered Yes or No (Esc and the default: No); true on Yes.
    bool askYesNo(const QString &command, const QString &text, const QString &name);
    // The watcher follows the open form's files.
    void watchFormFiles();
    // After the first frame, a step at a time: the pages not shown get their boxes, the About
    // picture is read, the autosave is taken.
    void finishStart();
    // A data page got its boxes: they show the form's texts and offer their value lists.
    void dataPageBuilt(QWidget *page);
    // The page about to be shown holds what it shows.
    void fillShownPage(int index);
    // This window's autosave, taken at its first use.
    AutosaveSlot &autosave() const;
    // Reads the open form again after a change on disk; false with the reason in the status bar
    // when it cannot be read.
    bool rereadForm(const QString &name);

    // Made with the Line Order page, after the pages, so that it outlives the grid showing it.
    FormDocument *m_doc = nullptr;
    // The boxes of the 81 lines on the data pages.
    LinePages *m_lines = nullptr;
    std::unique_ptr<SiteCommands> m_siteCommands;
    // Made with the list of problems, when it is first shown.
    ProblemList *m_problems = nullptr;
    QPointer<ProblemsDialog> m_problemsDialog;
    // The text the preview shows, as last built, and the placeholders it left as typed.
    QString m_previewText;
    QList<Placeholders::Problem> m_previewPlaceholders;
    // This window's autosave, in the folder decided once, after the first frame or at the first
    // autosave, close or Open Last File, whichever comes first: all of them use it.
    mutable std::unique_ptr<AutosaveSlot> m_autosave;
    // The About page's picture, read when the page is first shown.
    QLabel *m_aboutPicture = nullptr;
    bool m_startFinished = false;
    QList<QKeySequence> m_shortcutKeys;
    // What fitToPage sizes beside the row panels, which take their page's width: the preview and
    // the About panel take the whole page.
    QList<QWidget *> m_pageFillers;
    QString m_enterText;
    int m_selectedLine = 0;
    int m_dragFromLine = 0;
    bool m_commandSwitch = false;
    // The page change under way was asked for by a key.
    bool m_keyboardPick = false;
    // The box that received the last key press, and that key: a release counts only there.
    QPointer<QObject> m_keyDownIn;
    int m_keyDown = 0;


    TPanel *m_toolbar = nullptr;
    QTabWidget *m_pages = nullptr;
    TjvStringGrid *m_grid = nullptr;
    QPlainTextEdit *m_preview = nullptr;
    QLabel *m_previewNote = nullptr;
    TPanel *m_totalLinesPanel = nullptr;
    TPanel *m_curentLinePanel = nullptr;
    TPanel *m_movedLinePanel = nullptr;
    TPanel *m_selectedLinePanel = nullptr;
    TPanel *m_shownLayoutPanel = nullptr;
    TcwStatusBar *m_statusBar = nullptr;
    QTimer *m_autoSaveTimer = nullptr;

    FileDialog m_openDialog;
    FileDialog m_applyLayoutDialog;
    FileDialog m_saveDialog;
    FileDialog m_saveDialogExport;
    std::unique_ptr<WindowPlacement> m_placement;
    std::unique_ptr<TFormInfo> m_formInfo;

    std::unique_ptr<FileWatcher> m_fileWatcher;
    // A question about the form's files on disk is open.
    bool m_askingAboutDisk = false;
    // Looks at the form's files again once a dialog in the way has gone.
    QTimer *m_diskCheckTimer = nullptr;

    QPointer<TForm2> m_form2;
    QPointer<TForm3> m_form3;
};

} // namespace velmora
