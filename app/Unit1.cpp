#include "app/Unit1.h"

#include "app/AboutPage.h"
#include "app/LinePages.h"
#include "app/StartupPhases.h"
#include "dialogs/ProblemsDialog.h"
#include "dialogs/SiteCommands.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "document/FormDocument.h"
#include "document/FormProblems.h"
#include "platform/Application.h"
#include "platform/ErrorBox.h"
#include "platform/Errors.h"
#include "platform/FileWatcher.h"
#include "platform/ProgramBox.h"
#include "platform/ProgramIdentity.h"
#include "storage/DialogTexts.h"
#include "storage/FormFile.h"
#include "storage/FormInfo.h"
#include "storage/LastFileLocation.h"
#include "storage/Settings.h"
#include "storage/SitesExport.h"
#include "widgets/Cwstatus.h"
#include "widgets/FirstFrame.h"
#include "widgets/LineBox.h"
#include "widgets/Look.h"
#include "widgets/Panel.h"
#include "widgets/PictureButton.h"
#include "widgets/WindowParts.h"
#include "widgets/WindowPlacement.h"
#include "widgets/jvStringGrid.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QShortcut>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <optional>
#include <utility>

namespace velmora {

namespace {

using Look::arial;
using Look::fixedFont;

using WindowParts::makePanel;
using WindowParts::makeStatusPanel;
using WindowParts::setColors;

bool movesBetweenControls(const QFocusEvent *event) {
    return event->reason() != Qt::ActiveWindowFocusReason &&
           event->reason() != Qt::PopupFocusReason;
}

struct ToolButtonSpec {
    const char *name;
    int left;
    int width;
    const char *hint;
    const char *picture;
    int pictureSize;
    bool visible;
    void (T_Form1::*onClick)();
};

// The toolbar from left to right. "Options" and "About ..." are never shown.
const ToolButtonSpec kToolButtons[] = {
    {"New_SB", 4, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "New File"), "new.xpm", 23, true,
     &T_Form1::New_SBClick},
    {"LastFile_SB", 38, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Open Last File"), "lastfile.xpm",
     23, true, &T_Form1::LastFile_SBClick},
    {"OpenFile_SB", 72, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Open File ..."), "openfile.xpm",
     23, true, &T_Form1::OpenFile_SBClick},
    {"SaveFile_SB", 106, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Save File"), "savefile.xpm", 23,
     true, &T_Form1::SaveFile_SBClick},
    {"UpdateList_SB", 140, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Update Line Order"),
     "updatelist.xpm", 32, true, &T_Form1::UpdateList_SBClick},
    {"Preview_SB", 174, 31, QT_TRANSLATE_NOOP("velmora::T_Form1", "Send Line Order to Preview"),
     "preview.xpm", 32, true, &T_Form1::Preview_SBClick},
    {"Export_SB", 206, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Export to TextFile"),
     "export.xpm", 32, true, &T_Form1::Export_SBClick},
    {"Options_SB", 240, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Options"), "options.xpm", 23,
     false, &T_Form1::Options_SBClick},
    {"Help_SB", 274, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Help"), "help.xpm", 23, true,
     &T_Form1::Help_SBClick},
    {"ApplyLayout_SB", 308, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Apply Layout ..."),
     "applylayout.xpm", 23, true, &T_Form1::ApplyLayout_SBClick},
    {"ExportAll_SB", 342, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Export for All Sites ..."),
     "exportall.xpm", 23, true, &T_Form1::ExportAll_SBClick},
    {"ImportFacts_SB", 376, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Import Facts ..."),
     "importfacts.xpm", 23, true, &T_Form1::ImportFacts_SBClick},
    {"ExportPad_SB", 410, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Export PAD ..."),
     "exportpad.xpm", 23, true, &T_Form1::ExportPad_SBClick},
    {"NewRelease_SB", 444, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "New Release ..."),
     "newrelease.xpm", 23, true, &T_Form1::NewRelease_SBClick},
    {"SiteSettings_SB", 478, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Site Settings ..."),
     "sitesettings.xpm", 23, true, &T_Form1::SiteSettings_SBClick},
    {"OwnOrder_SB", 512, 33,
     QT_TRANSLATE_NOOP("velmora::T_Form1", "Own Order: back from the layout shown"),
     "ownorder.xpm", 23, true, &T_Form1::OwnOrder_SBClick},
    {"Problems_SB", 546, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Problems ..."), "problems.xpm",
     23, true, &T_Form1::Problems_SBClick},
    {"NewLayout_SB", 580, 33,
     QT_TRANSLATE_NOOP("velmora::T_Form1", "New Layout from Sample ..."), "newlayout.xpm", 23,
     true, &T_Form1::NewLayout_SBClick},
    {"WrapRows_SB", 614, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "Wrap Rows ..."),
     "wraprows.xpm", 23, true, &T_Form1::WrapRows_SBClick},
    {"About_SB", 648, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "About ..."), "about.xpm", 27,
     false, &T_Form1::Help_SBClick},
};

const QString kFormFilter = QStringLiteral("Form Files ( *.frm )|*.frm|All Files ( *.* )|*.*");
const QString kTextFilter = QStringLiteral("Text Files ( *.txt )|*.txt|All Files ( *.* )|*.*");
} // namespace

QString T_Form1::makersNotice() {
    return AboutPage::makersNotice();
}
QString T_Form1::homePageAddress() {
    return ProgramIdentity::homePageAddress();
}
QString T_Form1::mailAddress() {
    return ProgramIdentity::mailAddress();
}
QStringList T_Form1::helpText() {
    return AboutPage::helpText();
}

T_Form1::T_Form1(WindowServices services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_services(std::move(services)), m_errors(m_services.errorReport()),
      m_openDialog(FileDialog::Mode::Open, kFormFilter, QStringLiteral("*.frm"), false),
      m_applyLayoutDialog(FileDialog::Mode::Open, kFormFilter, QStringLiteral("*.frm"), false),
      m_saveDialog(FileDialog::Mode::Save, kFormFilter, QStringLiteral("*.frm"), true),
      m_saveDialogExport(FileDialog::Mode::Save, kTextFilter, QStringLiteral("*.txt"), true) {
    setObjectName(QStringLiteral("_Form1"));
    // Each command's file dialog is captioned with the command.
    m_applyLayoutDialog.setTitle(tr("Apply Layout"));
    setWindowTitle(tr("Velmora v1.0       ") + AboutPage::makersNotice());
    // The program's icon, read once: the application's when it has it.
    setWindowIcon(qApp->windowIcon().isNull() ? QIcon(QStringLiteral(":/pictures/app.xpm"))
                                              : qApp->windowIcon());
    setFont(arial(11));
    setAutoFillBackground(true);
    setColors(this, Look::silver(), Qt::black);
    // Panels and the status bar take the button colour: silver, as the window.
    QPalette buttons = palette();
    buttons.setColor(QPalette::Button, Look::silver());
    setPalette(buttons);
    move(256, 167);
    setFixedSize(688, 477);
    StartupPhases::mark("window frame");

    m_lines = new LinePages(this, this);
    buildToolbar();
    StartupPhases::mark("toolbar");
    buildPages();
    buildStatusBar();
    bindBoxes();
    StartupPhases::mark("value lists");

    buildShortcuts();

    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setObjectName(QStringLiteral("TimerDeAutoSave"));
    m_autoSaveTimer->setInterval(60000);
    connectGuarded(m_errors, m_autoSaveTimer, &QTimer::timeout, this,
                   [this] { TimerDeAutoSaveTimer(); });
    m_autoSaveTimer->start();

    // The open form's files are watched; a change on disk is looked at when no dialog is open.
    m_diskCheckTimer = new QTimer(this);
    m_diskCheckTimer->setSingleShot(true);
    m_diskCheckTimer->setInterval(300);
    connectGuarded(m_errors, m_diskCheckTimer, &QTimer::timeout, this,
                   [this] { formFilesChanged(); });
    if (m_services.makeFileWatcher)
        m_fileWatcher = m_services.makeFileWatcher();
    if (m_fileWatcher)
        connectGuarded(m_errors, m_fileWatcher.get(), &FileWatcher::fileChanged, this,
                       [this] { formFilesChanged(); });
    connect(m_doc, &FormDocument::filesStamped, this, [this] { watchFormFiles(); });
    StartupPhases::mark("shortcuts, timers, watcher");

    // The window's placement is restored once it is built and before its creation handler runs.
    m_placement = std::make_unique<WindowPlacement>(this);
    m_formInfo = std::make_unique<TFormInfo>(*m_placement);
    m_formInfo->setCompany(ProgramIdentity::organisation());
    m_formInfo->setAppName(ProgramIdentity::name());
    m_formInfo->setFormName(QStringLiteral("_Form1"));
    m_formInfo->setSettingsFolder(m_services.settingsFolder);
    guarded(m_errors, [this] { m_formInfo->Loaded(); });
    StartupPhases::mark("placement");

    guarded(m_errors, [this] { FormCreate(); });
    StartupPhases::mark("empty form");
    afterFirstFrame(this, [this] { finishStart(); });
}

T_Form1::~T_Form1() = default;

bool T_Form1::Modified() const {
    return m_doc->status().modified();
}

bool T_Form1::hasUnsavedChanges() const {
    return m_doc->status().unsaved();
}

void T_Form1::setDialogs(TForm2 *form2, TForm3 *form3) {
    m_form2 = form2;
    m_form3 = form3;
    // Each write of a composition is a write of the box, which its change handling sees like
    // typing.
    // The box is looked up when a text comes: its page may get its boxes later.
    if (form2)
        connect(form2, &OptionDialog::textComposed, this, [this](const QString &text) {
            m_lines->lineEdit(FieldCatalogue::PlatformsKey, BoxColumn::Text)->setText(text);
        });
    if (form3)
        connect(form3, &OptionDialog::textComposed, this, [this](const QString &text) {
            m_lines->lineEdit(FieldCatalogue::InstallSupportKey, BoxColumn::Text)->setText(text);
        });
}

// ---------------------------------------------------------------------------------------------
// Building the window

void T_Form1::buildToolbar() {
    m_toolbar = makePanel(this, QStringLiteral("Panel1"), QRect(0, 0, 688, 41));
    for (const ToolButtonSpec &spec : kToolButtons) {
        auto *button = new PictureButton(m_toolbar);
        const QString name = QString::fromLatin1(spec.name);
        button->setObjectName(name);
        button->setGeometry(spec.left, 4, spec.width, 33);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStatusTip(tr(spec.hint));
        button->setIcon(QIcon(QStringLiteral(":/pictures/") + QString::fromLatin1(spec.picture)));
        button->setIconSize(QSize(spec.pictureSize, spec.pictureSize));
        button->setCursor(name == QLatin1String("Help_SB") ? Qt::WhatsThisCursor
                                                           : Qt::PointingHandCursor);
        button->setVisible(spec.visible);
        button->setEnabled(name != QLatin1String("Options_SB"));
        connectGuarded(m_errors, button, &QToolButton::clicked, this,
                       [this, onClick = spec.onClick] {
                           m_statusBar->commandStarted();
                           (this->*onClick)();
                       });
    }
}

// The toolbar's commands from the keyboard, wherever the focus is. The window's shortcuts win
// over the boxes' own editing keys (see eventFilter).
void T_Form1::buildShortcuts() {
    const struct {
        QKeySequence keys;
        void (T_Form1::*command)();
    } shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), &T_Form1::New_SBClick},
        {QKeySequence(Qt::CTRL | Qt::Key_O), &T_Form1::OpenFile_SBClick},
        {QKeySequence(Qt::CTRL | Qt::Key_S), &T_Form1::saveInPlace},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &T_Form1::SaveFile_SBClick},
        {QKeySequence(Qt::CTRL | Qt::Key_L), &T_Form1::LastFile_SBClick},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), &T_Form1::ApplyLayout_SBClick},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), &T_Form1::ExportAll_SBClick},
        {QKeySequence(Qt::CTRL | Qt::Key_I), &T_Form1::ImportFacts_SBClick},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &T_Form1::ExportPad_SBClick},
        {QKeySequence(Qt::CTRL | Qt::Key_R), &T_Form1::NewRelease_SBClick},
        {QKeySequence(Qt::CTRL | Qt::Key_T), &T_Form1::SiteSettings_SBClick},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &T_Form1::OwnOrder_SBClick},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), &T_Form1::NewLayout_SBClick},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), &T_Form1::WrapRows_SBClick},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), &T_Form1::nextPage},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), &T_Form1::previousPage},
        {QKeySequence(Qt::CTRL | Qt::Key_E), &T_Form1::Export_SBClick},
        {QKeySequence(Qt::CTRL | Qt::Key_U), &T_Form1::UpdateList_SBClick},
        {QKeySequence(Qt::CTRL | Qt::Key_P), &T_Form1::Preview_SBClick},
        {QKeySequence(Qt::Key_F1), &T_Form1::Help_SBClick},
        {QKeySequence(Qt::Key_F8), &T_Form1::Problems_SBClick},
    };
    for (const auto &shortcut : shortcuts) {
        auto *s = new QShortcut(shortcut.keys, this);
        s->setContext(Qt::WindowShortcut);
        m_shortcutKeys << shortcut.keys;
        connectGuarded(m_errors, s, &QShortcut::activated, this,
                       [this, command = shortcut.command] {
                           m_statusBar->commandStarted();
                           (this->*command)();
                       });
    }
}

void T_Form1::buildPages() {
    TPanel *panel2 = makePanel(this, QStringLiteral("Panel2"), QRect(0, 41, 688, 407));
    m_pages = new QTabWidget(panel2);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setGeometry(1, 1, 686, 405);
    m_pages->setDocumentMode(false);
    m_pages->tabBar()->setExpanding(false);
    m_pages->tabBar()->setUsesScrollButtons(false);
    m_pages->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { height: 21px; padding: 0 6px; }"));

    // The data pages take their captions from the field catalogue; three pages follow them.
    QStringList captions;
    for (int number = 1; number <= FieldCatalogue::PageCount; ++number)
        captions << tr(FieldCatalogue::page(number).caption);
    captions << tr("Line Order") << tr("Preview") << tr("About ...");
    // The first page shown gets its boxes now, the others after the first frame or when needed.
    connect(m_lines, &LinePages::pageBuilt, this,
            [this](int, QWidget *page) { dataPageBuilt(page); });
    for (int i = 0; i < captions.size(); ++i) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        page->setAutoFillBackground(true);
        setColors(page, Look::silver(), Qt::black);
        m_pages->addTab(page, captions.at(i));
        page->installEventFilter(this);
        if (i < FieldCatalogue::PageCount)
            m_lines->addDataPage(i + 1, page);
    }
    m_lines->buildDataPage(CompanyPage + 1);
    StartupPhases::mark("pages: the first data page");
    buildLineOrderPage(m_pages->widget(LineOrderPage));
    StartupPhases::mark("pages: line order");
    buildPreviewPage(m_pages->widget(PreviewPage));
    StartupPhases::mark("pages: preview");
    const AboutPage::Parts about = AboutPage::build(m_pages->widget(AboutPage));
    StartupPhases::mark("pages: about");
    m_pageFillers << about.filler;
    m_aboutPicture = about.picture;
    connectGuarded(m_errors, about.homePageLink, &TPanel::clicked, this,
                   [this] { Panel175Click(); });
    connectGuarded(m_errors, about.mailLink, &TPanel::clicked, this, [this] { Panel181Click(); });

    // Every page change reaches the handler; a switch made by a command is told apart by its flag.
    // A page picked by keyboard (Ctrl+Tab, Ctrl+PgDn) takes the focus to its first control.
    m_pages->installEventFilter(this);
    connectGuarded(m_errors, m_pages, &QTabWidget::currentChanged, this, [this] {
        fillShownPage(m_pages->currentIndex());
        const bool byKeyboard = std::exchange(m_keyboardPick, false);
        if (m_commandSwitch)
            return;
        PageControl1Change();
        if (byKeyboard)
            focusFirstControl(m_pages->currentWidget());
    });
}

// Each box shows its text in the document, both ways: what is typed goes in, what the document
// changes comes out. The document marks the form changed when a text really changes.
void T_Form1::bindBoxes() {
    connect(m_lines, &LinePages::edited, this,
            [this](int key, BoxColumn column) { Edit_010101Change(key, column); });
    connect(m_doc, &FormDocument::textChanged, this, [this](int key, BoxColumn column) {
        m_lines->show(key, column, m_doc->text(key, column));
        if (column == BoxColumn::Category)
            offerValues(key);
    });
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        offerValues(key);
    connectGuarded(m_errors, m_lines, &LinePages::optionsRequested, this,
                   [this](bool platforms) { platforms ? SelPlatf_SBClick() : InstallSup_SBClick(); });
}

void T_Form1::focusFirstControl(QWidget *page) {
    if (!page)
        return;
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Ctrl+PgDn and Ctrl+PgUp go round the pages as Ctrl+Tab does: a pick of the user's.
void T_Form1::nextPage() {
    m_keyboardPick = true;
    m_pages->setCurrentIndex((m_pages->currentIndex() + 1) % m_pages->count());
    m_keyboardPick = false;
}

void T_Form1::previousPage() {
    m_keyboardPick = true;
    m_pages->setCurrentIndex((m_pages->currentIndex() + m_pages->count() - 1) % m_pages->count());
    m_keyboardPick = false;
}

void T_Form1::buildLineOrderPage(QWidget *page) {
    TPanel *bar = makePanel(page, QStringLiteral("Panel174"), QRect(0, 0, 678, 29));
    bar->setBevelOuter(TPanel::bvNone);
    bar->setBevelInner(TPanel::bvLowered);
    m_totalLinesPanel =
        makeStatusPanel(bar, QStringLiteral("TotalLines_Panel"), QRect(2, 2, 185, 25));
    m_curentLinePanel =
        makeStatusPanel(bar, QStringLiteral("CurentLine_Panel"), QRect(187, 2, 86, 25));
    m_movedLinePanel =
        makeStatusPanel(bar, QStringLiteral("MovedLine_Panel"), QRect(273, 2, 218, 25));
    m_selectedLinePanel =
        makeStatusPanel(bar, QStringLiteral("SelectedLine_Panel"), QRect(491, 2, 185, 25));

    // Made with the Line Order page, after the pages, so that it outlives the grid showing it.
    m_doc = new FormDocument(this);
    m_doc->setObjectName(QStringLiteral("FormDocument"));
    m_siteCommands = std::make_unique<SiteCommands>(
        this, m_services, *m_doc,
        [this](const QString &message) { m_statusBar->showReport(message); },
        [this](const QString &fileName, const QString &command) {
            return mayWriteOver(fileName, command);
        },
        [this] { showProblems(); });
    m_grid = new TjvStringGrid(&m_doc->lineOrder(), page);
    m_grid->setObjectName(QStringLiteral("StringGrid"));
    m_grid->setGeometry(0, 29, 678, 347);
    // A line above the grid while a layout is shown around the facts.
    m_shownLayoutPanel = makeStatusPanel(page, QStringLiteral("ShownLayout_Panel"),
                                         QRect(0, 29, 678, 21));
    m_shownLayoutPanel->hide();
    connect(m_doc, &FormDocument::shownChanged, this, [this] { showWhatIsOpen(); });
    // Another grid (a form opened or made, a layout shown or left): the info bar's move and
    // selection were of the grid before.
    connect(&m_doc->lineOrder(), &QAbstractItemModel::modelReset, this, [this] {
        m_movedLinePanel->setCaption(QString());
        const int row = m_grid->selectedRow();
        m_selectedLine = std::max(row, 0);
        m_selectedLinePanel->setCaption(row >= 1 ? tr("Selected Line is %1").arg(row) : QString());
    });
    m_grid->setColumnCount(GridColumn::Count);
    m_grid->installEventFilter(this);
    connectGuarded(
        m_errors, m_grid, &TjvStringGrid::OnMouseDown, this,
        [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { StringGridMouseUp(x, y); });
    connectGuarded(
        m_errors, m_grid, &TjvStringGrid::OnMouseUp, this,
        [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { StringGridMouseUp(x, y); });
    connectGuarded(m_errors, m_grid, &TjvStringGrid::OnMouseMove, this,
                   [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
                       StringGridMouseMove(buttons, x, y);
                   });
    connectGuarded(m_errors, m_grid, &TjvStringGrid::OnRowMoved, this,
                   [this](int from, int to) { StringGridRowMoved(from, to); });
    connectGuarded(m_errors, m_grid, &TjvStringGrid::selectedRowChanged, this,
                   [this](int row) { StringGridSelectedRowChanged(row); });
}

void T_Form1::buildPreviewPage(QWidget *page) {
    m_preview = new QPlainTextEdit(page);
    m_preview->setObjectName(QStringLiteral("Preview_RE"));
    m_preview->setGeometry(0, 0, 678, 376);
    m_pageFillers << m_preview;
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_preview->setFont(fixedFont(12));
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_previewNote = new QLabel(page);
    m_previewNote->setObjectName(QStringLiteral("PreviewNote"));
    m_previewNote->setTextFormat(Qt::PlainText);
    m_previewNote->setAutoFillBackground(true);
    setColors(m_previewNote, QColor(255, 255, 225), Qt::black);
    m_previewNote->setMargin(3);
    m_previewNote->setStatusTip(tr("F8 lists every problem of the form"));
    m_previewNote->hide();
}

void T_Form1::buildStatusBar() {
    TPanel *panel3 = makePanel(this, QStringLiteral("Panel3"), QRect(0, 448, 688, 29));
    m_statusBar = new TcwStatusBar(panel3);
    m_statusBar->setObjectName(QStringLiteral("cwStatusBar1"));
    m_statusBar->setGeometry(1, 3, 686, 25);
    m_statusBar->setVisible_Caps(false);
    m_statusBar->setVisible_Num(false);
    m_statusBar->setVisible_Scroll(false);
    m_statusBar->setVisible_Time(true);
    m_statusBar->setLockKeyState(m_services.lockKeyOn);
    m_statusBar->setShowReport(m_services.showReport);
}

// ---------------------------------------------------------------------------------------------
// Creation and close

void T_Form1::FormCreate() {
    // The window takes the hint notification over; the status bar then follows the hint through
    // its own refresh.
    Application::setOnHint([] {});
    m_enterText.clear();
    // start() lays out the line order of the empty form, as InitLineOrder would.
    m_doc->start();
    const int widths[] = {0, 130, 110, 300, 110};
    for (int column = 0; column < 5; ++column)
        m_grid->setColumnWidth(column, widths[column]);
    m_totalLinesPanel->setCaption(tr("Total Lines = %1").arg(FieldCatalogue::LineCount));
    m_selectedLine = 0;
    BuildPreview();
    showPage(CompanyPage);
}

void T_Form1::FormCloseQuery() {
    SaveLastFile();
    m_formInfo->Save();
    SaveDialogTexts();
}

void T_Form1::closeEvent(QCloseEvent *event) {
    // The autosave keeps the form's own work, not a layout's: changes made to a layout shown are
    // asked about, and Cancel (or a layout that could not be saved) keeps the window open.
    bool mayClose = false;
    guarded(m_errors, [&] { mayClose = mayLeaveLayout(tr("Close")); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // A failing step shows its error and stops the steps after it; the window closes all the same,
    // so that the user can always quit.
    guarded(m_errors, [this] { FormCloseQuery(); });
    event->accept();
    Q_EMIT closed();
}

// ---------------------------------------------------------------------------------------------
// Line boxes

QLineEdit *T_Form1::lineEdit(int key, BoxColumn column) const {
    return m_lines->lineEdit(key, column);
}

QPlainTextEdit *T_Form1::descriptionBox() const {
    return m_lines->descriptionBox();
}

QString T_Form1::text(int key, BoxColumn column) const {
    return m_lines->text(key, column);
}

void T_Form1::setText(int key, BoxColumn column, const QString &text) {
    if (QLineEdit *edit = lineEdit(key, column))
        LinePages::restore(edit, text);
    else
        m_lines->show(key, column, text);
}

// ---------------------------------------------------------------------------------------------
// Document operations

void T_Form1::InitLineOrder() {
    m_totalLinesPanel->setCaption(tr("Total Lines = %1").arg(FieldCatalogue::LineCount));
    m_doc->initLineOrder();
}

void T_Form1::FieldsToGrid() {
    m_doc->fieldsToGrid();
}

void T_Form1::GridToFields() {
    m_doc->gridToFields();
}

QString T_Form1::BuildPreview() {
    SiteText::Made made = m_doc->siteText(SiteText::Checks::Skip);
    m_previewPlaceholders = std::move(made.placeholders);
    const QString text = std::move(made.text);
    // Every tab pick rebuilds the preview; laying out the same text again is skipped.
    if (text != m_previewText) {
        m_preview->setPlainText(text);
        m_previewText = text;
    }
    QTextCursor cursor = m_preview->textCursor();
    cursor.setPosition(0);
    m_preview->setTextCursor(cursor);
    showPreviewNote();
    return text;
}

void T_Form1::OpenFormFile(const QString &fileName) {
    m_doc->open(fileName);
    BuildPreview();
    // A run that a kill cut off beside the form was finished or undone by the open: said so.
    if (!m_doc->recovered().isEmpty())
        m_statusBar->setMessage(m_doc->recovered());
}

void T_Form1::SaveFormFile(const QString &fileName) {
    if (mayWriteOver(fileName, tr("Save File")))
        m_doc->save(fileName);
}

AutosaveSlot &T_Form1::autosave() const {
    if (!m_autosave)
        m_autosave = std::make_unique<AutosaveSlot>(lastFileFolder(
            m_services.programFolderPath(),
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)));
    return *m_autosave;
}

QString T_Form1::lastFileName() const {
    return autosave().fileName();
}

void T_Form1::SaveLastFile() {
    m_doc->saveLast(lastFileName());
}

void T_Form1::OpenLastFile() {
    // The newest autosave of this window or of one no longer running; its work goes on being
    // kept there.
    const QStringList autosaves = autosave().reachable();
    const QString autosave = autosaves.value(0, lastFileName());
    // The only autosave there is belongs to another window of the program still open.
    if (m_autosave->onlyOthersHeld())
        throw PlatformError(tr("The last autosave belongs to a Velmora window that is still "
                               "open; this window has made none of its own yet"));
    // The form as this window last read or wrote it: a change of its own is no news.
    const QString openBefore = m_doc->fileName();
    const bool ownDiskState =
        !openBefore.isEmpty() && m_doc->diskChange().form == FileStamp::Change::None;
    m_doc->openLast(autosave);
    this->autosave().takeOver(autosave);
    BuildPreview();
    // The form was changed on disk since the autosave was made (by a script, another program):
    // the author picks which to keep working on.
    if (m_doc->diskChange().form == FileStamp::Change::Changed &&
        !(ownDiskState && m_doc->fileName() == openBefore)) {
        const QString form = m_doc->fileName();
        m_askingAboutDisk = true;
        const auto asked = qScopeGuard([this] { m_askingAboutDisk = false; });
        if (askYesNo(tr("Open Last File"),
                     tr("%1 was changed on disk after this autosave was made. Open %1 as it is "
                        "now instead?")
                         .arg(QFileInfo(form).fileName()),
                     QStringLiteral("NewerFormQuestion"))) {
            OpenFormFile(form);
            return;
        }
        m_doc->diskNewsTold();
    }
    if (autosaves.size() > 1) {
        QStringList others;
        for (const QString &other : autosaves.sliced(1))
            others << QFileInfo(other).fileName();
        m_statusBar->showMessage(tr("Opened %1, the newest of %2 autosaves; the others: %3.")
                                     .arg(QFileInfo(autosave).fileName())
                                     .arg(autosaves.size())
                                     .arg(others.join(QStringLiteral(", "))));
    }
}

void T_Form1::NewFile() {
    m_doc->newForm();
    BuildPreview();
}

// The caption names the form Ctrl+S writes and the layout shown; the line above the grid says
// which layout is shown, and the status bar when the form holds fewer lines than 81.
void T_Form1::showWhatIsOpen() {
    setWindowTitle(m_doc->caption(AboutPage::makersNotice()));
    const QString layout = m_doc->appliedLayout();
    const bool shown = !layout.isEmpty();
    if (shown) {
        const QString form = m_doc->fileName().isEmpty()
                                 ? tr("the new form")
                                 : QFileInfo(m_doc->fileName()).fileName();
        m_shownLayoutPanel->setCaption(
            tr("Layout %1 shown around %2: Save File saves the layout, Ctrl+S the form, "
               "Ctrl+Shift+O goes back")
                .arg(QFileInfo(layout).fileName(), form));
    }
    m_shownLayoutPanel->setVisible(shown);
    m_grid->setGeometry(shown ? QRect(0, 50, 678, 326) : QRect(0, 29, 678, 347));
    const QString name = m_doc->fileName().isEmpty() ? tr("The form")
                                                     : QFileInfo(m_doc->fileName()).fileName();
    m_statusBar->setMessage(
        FormFile::shortFormWarning(name, m_doc->heldRows() + 1));
}

// Asks before unsaved work is replaced: Save saves it as Ctrl+S does (a save cancelled or
// failed leaves it where it is), Discard lets it go, Cancel and Esc keep it.
bool T_Form1::mayReplaceForm(const QString &command) {
    if (!m_doc->status().unsaved())
        return true;
    Question question;
    question.caption = ProgramBox::captionFor(command);
    question.text = tr("The form has changes that are not saved. Save them first?");
    question.buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    question.defaultButton = QMessageBox::Save;
    question.escapeButton = QMessageBox::Cancel;
    question.name = QStringLiteral("DiscardQuestion");
    const QMessageBox::StandardButton answer = m_services.ask(question, this);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    return savedInPlace() && !m_doc->status().unsaved();
}

// Asks before a layout shown with changes of its own is left: Save writes it under its own name
// (a failed save raises, and the command stops), Discard lets the changes go, Cancel and Esc
// stay.
bool T_Form1::mayLeaveLayout(const QString &command) {
    if (!m_doc->layoutUnsaved())
        return true;
    Question question;
    question.caption = ProgramBox::captionFor(command);
    question.text = tr("The layout %1 has changes that are not saved. Save them to %1 first?")
                        .arg(QFileInfo(m_doc->appliedLayout()).fileName());
    question.buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    question.defaultButton = QMessageBox::Save;
    question.escapeButton = QMessageBox::Cancel;
    question.name = QStringLiteral("LayoutQuestion");
    const QMessageBox::StandardButton answer = m_services.ask(question, this);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    m_doc->saveLayout();
    return true;
}

bool T_Form1::askYesNo(const QString &command, const QString &text, const QString &name) {
    return m_services.ask(ProgramBox::yesNo(ProgramBox::captionFor(command), text, name), this) ==
           QMessageBox::Yes;
}

bool T_Form1::mayWriteOver(const QString &fileName, const QString &command) {
    if (!m_doc->savingOverwritesChange(fileName))
        return true;
    m_askingAboutDisk = true;
    const auto asked = qScopeGuard([this] { m_askingAboutDisk = false; });
    return askYesNo(command,
                    tr("%1 was changed on disk since it was read here. Write over that change?")
                        .arg(QFileInfo(m_doc->fileName()).fileName()),
                    QStringLiteral("OverwriteQuestion"));
}

void T_Form1::watchFormFiles() {
    if (m_fileWatcher)
        m_fileWatcher->watch(m_doc->fileName().isEmpty()
                                 ? QStringList()
                                 : QStringList{m_doc->fileName(), m_doc->categoryFile()});
}

void T_Form1::finishStart() {
    const QList<int> pages = m_lines->pagesToBuild();
    if (!pages.isEmpty()) {
        // A page a turn, so that what the author does meanwhile is not kept waiting.
        m_lines->buildDataPage(pages.first());
        StartupPhases::mark("after the first frame: a page");
        QTimer::singleShot(0, this, [this] { guarded(m_errors, [this] { finishStart(); }); });
        return;
    }
    AboutPage::showPicture(m_aboutPicture);
    autosave();
    m_startFinished = true;
    StartupPhases::mark("after the first frame: picture, autosave");
}

void T_Form1::dataPageBuilt(QWidget *page) {
    // The first page gets its boxes before the document exists; bindBoxes fills them then.
    if (!m_doc)
        return;
    const int number = m_pages->indexOf(page) + 1;
    for (int row = 1; row <= FieldCatalogue::page(number).rows; ++row) {
        const int key = FieldCatalogue::keyAt(number, row);
        for (const BoxColumn column :
             {BoxColumn::Category, BoxColumn::Before, BoxColumn::Text, BoxColumn::After})
            m_lines->show(key, column, m_doc->text(key, column));
        offerValues(key);
    }
    fitToPage(page);
}

void T_Form1::fillShownPage(int index) {
    if (index >= 0 && index < FieldCatalogue::PageCount)
        m_lines->buildDataPage(index + 1);
    else if (index == AboutPage)
        AboutPage::showPicture(m_aboutPicture);
}

bool T_Form1::rereadForm(const QString &name) {
    try {
        OpenFormFile(m_doc->fileName());
    } catch (const PlatformError &error) {
        // Half written, perhaps: the next change is looked at again.
        m_statusBar->showMessage(
            tr("%1 was changed on disk and cannot be read: %2").arg(name, error.message()));
        return false;
    }
    return true;
}

void T_Form1::formFilesChanged() {
    if (m_askingAboutDisk || m_doc->fileName().isEmpty())
        return;
    // A dialog or a question is open: the change is looked at once it has gone.
    if (QApplication::activeModalWidget()) {
        m_diskCheckTimer->start();
        return;
    }
    const FormDocument::DiskNews news = m_doc->diskNews();
    if (news == FormDocument::DiskNews::None)
        return;
    const QString name = QFileInfo(m_doc->fileName()).fileName();
    if (news == FormDocument::DiskNews::Removed) {
        m_statusBar->showMessage(
            tr("%1 was removed from the disk; Save File writes it again.").arg(name));
        return;
    }
    if (news == FormDocument::DiskNews::ReadAgain) {
        if (rereadForm(name))
            m_statusBar->showMessage(
                tr("%1 was changed on disk and has been read again.").arg(name));
        return;
    }
    m_askingAboutDisk = true;
    const auto asked = qScopeGuard([this] { m_askingAboutDisk = false; });
    const bool reread = askYesNo(
        tr("Changed on Disk"),
        tr("%1 was changed on disk. Read it again and lose the changes made here?").arg(name),
        QStringLiteral("ChangedOnDiskQuestion"));
    if (reread) {
        if (rereadForm(name))
            m_statusBar->showMessage(tr("%1 has been read again.").arg(name));
        return;
    }
    // What was on disk once the author answered has been told; Save File asks before it
    // writes over it.
    m_doc->diskNewsTold();
    m_statusBar->showMessage(
        tr("The changes made here are kept; %1 on disk is not what they were made on.").arg(name));
}

void T_Form1::LoadCategories(const QString &fileName) {
    m_doc->loadCategories(fileName);
}

void T_Form1::SaveCategories(const QString &fileName) {
    m_doc->saveCategories(fileName);
}

// ---------------------------------------------------------------------------------------------
// Settings

Settings T_Form1::settings() const {
    return Settings(m_formInfo->Company(), m_formInfo->AppName(), m_services.settingsFolder);
}

// The texts are stored in the order the dialogs give them: the platform dialog's, then the
// install-support dialog's.
void T_Form1::SaveDialogTexts() {
    if (!m_form2 || !m_form3)
        return;
    saveDialogTexts(settings(), m_form2->optionTexts() + m_form3->optionTexts());
}

void T_Form1::LoadDialogTexts() {
    if (!m_form2 || !m_form3)
        return;
    const QStringList platformTexts = m_form2->optionTexts();
    QStringList texts = platformTexts + m_form3->optionTexts();
    // What was read before a value that cannot be read still reaches the dialogs.
    const auto showTexts = qScopeGuard([&] {
        m_form2->setOptionTexts(texts.mid(0, platformTexts.size()));
        m_form3->setOptionTexts(texts.mid(platformTexts.size()));
    });
    loadDialogTexts(settings(), texts);
}

// ---------------------------------------------------------------------------------------------
// Commands

void T_Form1::openFormAtStart(const QString &fileName) {
    guarded(m_errors, [&] { OpenFormFile(fileName); });
}

void T_Form1::showPage(int index) {
    m_commandSwitch = true;
    m_pages->setCurrentIndex(index);
    m_commandSwitch = false;
}

void T_Form1::offerValues(int key) {
    // A line whose box is not made yet is offered its values when it is.
    if (key < 1 || key > FieldCatalogue::LineCount ||
        !m_lines->isBuilt(FieldCatalogue::line(key).page))
        return;
    const FormProblems::Values values = FormProblems::valuesFor(m_doc->texts(), key);
    m_lines->offerValues(key, values.values, values.several);
}

void T_Form1::showProblems() {
    if (!m_problemsDialog) {
        m_problems = new ProblemList(*m_doc, this);
        m_problemsDialog = new ProblemsDialog(this);
        connect(m_problems, &ProblemList::changed, m_problemsDialog,
                [this] { m_problemsDialog->setProblems(m_problems->problems()); });
        connectGuarded(m_errors, m_problemsDialog.data(), &ProblemsDialog::goToLine, this,
                       [this](int key, BoxColumn column) { goToLine(key, column); });
    }
    // The files around the form may have changed since the list was last shown.
    m_problems->reload();
    m_problemsDialog->show();
    m_problemsDialog->raise();
    m_problemsDialog->activateWindow();
    m_problemsDialog->list()->setFocus();
}

ProblemsDialog *T_Form1::problemsDialog() const {
    return m_problemsDialog;
}

void T_Form1::goToLine(int key, BoxColumn column) {
    if (key < 1 || key > FieldCatalogue::LineCount)
        return;
    activateWindow();
    raise();
    showPage(FieldCatalogue::line(key).page - 1);
    QWidget *box = m_lines->focusBox(key, column);
    // The box is entered as if tabbed to: Esc goes back to the text it holds now.
    Edit_010101Enter(box);
    // The list stays in front of the window: it moves out of the way of the box it went to.
    if (box && m_problemsDialog)
        m_problemsDialog->keepClearOf(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()));
}

void T_Form1::Problems_SBClick() {
    showProblems();
}

QStringList T_Form1::placeholderRows() const {
    QStringList rows;
    for (const FormProblem &problem : FormProblems::find(m_doc->texts(), {}))
        if (problem.kind == FormProblem::Kind::Placeholder)
            rows << problem.lineName() + QLatin1String(": ") + problem.problem;
    // A placeholder only the grid holds (a row after an empty key) has no box to name.
    if (rows.isEmpty())
        for (const Placeholders::Problem &problem : m_previewPlaceholders)
            rows << problem.message() + QLatin1Char('.');
    return rows;
}

void T_Form1::showPreviewNote() {
    const QStringList rows = m_previewPlaceholders.isEmpty() ? QStringList() : placeholderRows();
    m_previewNote->setText(rows.isEmpty() ? QString()
                                          : tr("Left as typed: %1  (F8 lists every problem)")
                                                .arg(rows.join(QLatin1String("  "))));
    m_previewNote->setToolTip(rows.join(QLatin1Char('\n')));
    m_previewNote->setVisible(!rows.isEmpty());
    fitToPage(m_pages->widget(PreviewPage));
}

void T_Form1::reportPlaceholders() {
    QStringList lines = placeholderRows();
    if (lines.isEmpty())
        return;
    lines.prepend(tr("Placeholders left as typed:"));
    Report report;
    report.icon = QMessageBox::Warning;
    report.caption = ProgramBox::captionFor(tr("Export to TextFile"));
    report.text = lines.join(QLatin1Char('\n'));
    report.leadingOn = tr("&Problems ...");
    report.name = QStringLiteral("PlaceholderReport");
    if (m_services.showReport(report, this))
        showProblems();
}

void T_Form1::New_SBClick() {
    const QString command = tr("New File");
    if (mayLeaveLayout(command) && mayReplaceForm(command))
        NewFile();
}

void T_Form1::LastFile_SBClick() {
    const QString command = tr("Open Last File");
    if (mayLeaveLayout(command) && mayReplaceForm(command))
        OpenLastFile();
}

void T_Form1::OpenFile_SBClick() {
    const QString command = tr("Open File");
    if (!mayLeaveLayout(command) || !mayReplaceForm(command))
        return;
    m_openDialog.setFileName(m_doc->folder());
    if (m_services.runFileDialog(m_openDialog, this))
        OpenFormFile(m_openDialog.fileName());
}

void T_Form1::SaveFile_SBClick() {
    saveAs(true);
}

bool T_Form1::saveAs(bool proposeLayout) {
    // The dialog proposes the layout shown (Save File saves a layout's changes under its own
    // name), else the form that is open, never another site's.
    if (proposeLayout && !m_doc->appliedLayout().isEmpty())
        m_saveDialog.setFileName(m_doc->appliedLayout());
    else
        m_saveDialog.setFileName(m_doc->fileName().isEmpty() ? m_doc->folder() : m_doc->fileName());
    if (!m_services.runFileDialog(m_saveDialog, this))
        return false;
    SaveFormFile(m_saveDialog.fileName());
    return true;
}

void T_Form1::UpdateList_SBClick() {
    m_doc->update();
    showPage(LineOrderPage);
}

void T_Form1::Preview_SBClick() {
    m_doc->bringGridUpToDate();
    BuildPreview();
    showPage(PreviewPage);
}

void T_Form1::Export_SBClick() {
    // The page behind the dialog shows what the file gets.
    m_doc->bringGridUpToDate();
    const QString previewText = BuildPreview();
    showPage(PreviewPage);
    // The text is named after the site whose layout was applied, else after the form.
    const QString form = m_doc->fileName();
    const QString named = m_doc->appliedLayout().isEmpty() ? form : m_doc->appliedLayout();
    if (!named.isEmpty())
        m_saveDialogExport.setFileName(SitesExport::targetFileFor(
            named, QFileInfo(form.isEmpty() ? named : form).absolutePath()));
    if (!m_services.runFileDialog(m_saveDialogExport, this))
        return;
    // The text the preview was built from, as the command line writes it.
    m_doc->exportText(m_saveDialogExport.fileName(), previewText);
    if (!m_previewPlaceholders.isEmpty())
        reportPlaceholders();
}

void T_Form1::saveInPlace() {
    savedInPlace();
}

// Ctrl+S: the open form's own file, with no dialog; a new form asks for its name. False when
// that question was cancelled.
bool T_Form1::savedInPlace() {
    if (m_doc->fileName().isEmpty())
        return saveAs();
    SaveFormFile(m_doc->fileName());
    return true;
}

void T_Form1::ApplyLayout_SBClick() {
    m_applyLayoutDialog.setFileName(m_doc->folder());
    if (!m_services.runFileDialog(m_applyLayoutDialog, this))
        return;
    if (!mayLeaveLayout(tr("Apply Layout")))
        return;
    m_doc->applyLayout(m_applyLayoutDialog.fileName());
    showPage(LineOrderPage);
}

void T_Form1::OwnOrder_SBClick() {
    if (!mayLeaveLayout(tr("Own Order")))
        return;
    m_doc->showOwnOrder();
    BuildPreview();
    showPage(LineOrderPage);
}

void T_Form1::ExportAll_SBClick() {
    m_siteCommands->exportForAllSites();
}

void T_Form1::NewRelease_SBClick() {
    if (m_siteCommands->newRelease())
        BuildPreview();
}

void T_Form1::SiteSettings_SBClick() {
    const std::optional<SiteSettings> settings = m_services.dialogs.editSiteSettings(
        {m_doc->siteSettings(), std::max(0, m_grid->selectedRow())}, this);
    if (!settings)
        return;
    m_doc->setSiteSettings(*settings);
    m_doc->bringGridUpToDate();
    BuildPreview();
}

void T_Form1::NewLayout_SBClick() {
    if (m_siteCommands->newLayoutFromSample()) {
        BuildPreview();
        showPage(LineOrderPage);
    }
}

void T_Form1::WrapRows_SBClick() {
    m_siteCommands->wrapRows(m_grid->selectedRows());
    BuildPreview();
}

void T_Form1::ImportFacts_SBClick() {
    m_siteCommands->importFacts();
}

void T_Form1::ExportPad_SBClick() {
    m_siteCommands->exportPad();
}

void T_Form1::Options_SBClick() {}

void T_Form1::Help_SBClick() {
    showPage(AboutPage);
}

void T_Form1::SelPlatf_SBClick() {
    if (m_form2)
        m_form2->showDialog();
}

void T_Form1::InstallSup_SBClick() {
    if (m_form3)
        m_form3->showDialog();
}

void T_Form1::Panel175Click() {
    m_services.openAddress(ProgramIdentity::homePageAddress());
}

void T_Form1::Panel181Click() {
    m_services.openAddress(QStringLiteral("mailto:") + ProgramIdentity::mailAddress());
}

// ---------------------------------------------------------------------------------------------
// Document handlers

void T_Form1::PageControl1Change() {
    // The boxes go into the grid first, so the preview shows what was just typed.
    m_doc->bringGridUpToDate();
    BuildPreview();
}

void T_Form1::TimerDeAutoSaveTimer() {
    SaveLastFile();
}

void T_Form1::Edit_010101Change(int key, BoxColumn column) {
    m_doc->setText(key, column, text(key, column));
}

void T_Form1::Edit_010101Enter(QObject *sender) {
    if (auto *edit = qobject_cast<QLineEdit *>(sender))
        m_enterText = edit->text();
}

void T_Form1::Edit_010101Exit(QObject *sender) {
    auto *edit = qobject_cast<QLineEdit *>(sender);
    if (edit && edit->text() != m_enterText)
        m_doc->boxLeftChanged();
}

void T_Form1::FormKeyUp(QObject *sender, int key) {
    if (key != Qt::Key_Escape)
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(sender))
        LinePages::restore(edit, m_enterText);
}

void T_Form1::StringGridMouseUp(int x, int y) {
    int column = -1;
    int row = -1;
    m_grid->MouseToCell(x, y, column, row);
    m_selectedLine = row;
    m_selectedLinePanel->setCaption(tr("Selected Line is %1").arg(m_selectedLine));
}

void T_Form1::StringGridMouseMove(Qt::MouseButtons buttons, int x, int y) {
    int column = -1;
    int row = -1;
    m_grid->MouseToCell(x, y, column, row);
    const bool leftHeld = buttons & Qt::LeftButton;
    if (!leftHeld)
        m_dragFromLine = row;
    m_curentLinePanel->setCaption(tr("Line  %1").arg(row));
    if (column == 1) {
        m_grid->setCursor(Qt::DragMoveCursor);
        m_grid->setStatusTip(tr("Drag and Move ..."));
        if (leftHeld) {
            m_movedLinePanel->setCaption(
                tr("Move Line  %1  To Position   %2").arg(m_dragFromLine).arg(row));
        }
    } else {
        m_grid->setCursor(Qt::ArrowCursor);
        m_grid->setStatusTip(QString());
    }
}

// The info bar follows the selected row whatever selected it: a click, the arrow keys, a move.
void T_Form1::StringGridSelectedRowChanged(int row) {
    m_selectedLine = row;
    m_selectedLinePanel->setCaption(tr("Selected Line is %1").arg(m_selectedLine));
    m_curentLinePanel->setCaption(tr("Line  %1").arg(row));
}

void T_Form1::StringGridRowMoved(int from, int to) {
    m_movedLinePanel->setCaption(tr("Line %1 moved to %2").arg(from).arg(to));
    m_doc->rowMoved();
}

// ---------------------------------------------------------------------------------------------
// Events of the boxes, the grid and the links

bool T_Form1::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    // A box is entered and left when the focus moves between controls, not when the whole
    // window is activated or deactivated (a dialog or an error box coming and going).
    case QEvent::FocusIn:
        if (movesBetweenControls(static_cast<QFocusEvent *>(event)))
            guarded(m_errors, [&] { Edit_010101Enter(watched); });
        break;
    case QEvent::FocusOut:
        if (movesBetweenControls(static_cast<QFocusEvent *>(event)))
            guarded(m_errors, [&] { Edit_010101Exit(watched); });
        break;
    case QEvent::KeyPress: {
        const auto *pressed = static_cast<QKeyEvent *>(event);
        if (watched == m_pages && (pressed->key() == Qt::Key_Tab || pressed->key() == Qt::Key_Backtab) &&
            (pressed->modifiers() & Qt::ControlModifier))
            m_keyboardPick = true;
        // F4 in the Platforms or Install Suport box opens the dialog that composes it.
        if (pressed->key() == Qt::Key_F4 && pressed->modifiers() == Qt::NoModifier) {
            if (watched == lineEdit(FieldCatalogue::PlatformsKey, BoxColumn::Text)) {
                guarded(m_errors, [this] { SelPlatf_SBClick(); });
                return true;
            }
            if (watched == lineEdit(FieldCatalogue::InstallSupportKey, BoxColumn::Text)) {
                guarded(m_errors, [this] { InstallSup_SBClick(); });
                return true;
            }
        }
    }
        // A key a box leaves unused goes on to its page: the box is where it was pressed. A
        // repeat of a key held down since before the box had the focus (the Esc that closed a
        // dialog) is no press of the box's own.
        if (qobject_cast<QLineEdit *>(watched) &&
            !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
            m_keyDownIn = watched;
            m_keyDown = static_cast<QKeyEvent *>(event)->key();
        }
        // Enter inserts no line break in the Description box; Ctrl+Enter does, as in the
        // platform's multi-line boxes whose Enter belongs to the window.
        if (watched == m_lines->builtDescriptionBox()) {
            const auto *keyEvent = static_cast<QKeyEvent *>(event);
            if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
                if (keyEvent->modifiers() == Qt::ControlModifier)
                    m_lines->descriptionBox()->insertPlainText(QStringLiteral("\n"));
                return true;
            }
        }
        break;
    case QEvent::ShortcutOverride: {
        // A line edit keeps Ctrl+E and Ctrl+U for its own editing unless the window claims them.
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (m_shortcutKeys.contains(QKeySequence(keyEvent->keyCombination())))
            return true;
        break;
    }
    case QEvent::Resize:
        if (auto *page = qobject_cast<QWidget *>(watched); page && m_pages->indexOf(page) >= 0)
            fitToPage(page);
        break;
    case QEvent::KeyRelease: {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // Only the release of a key the box had pressed in it counts: the Esc that closed a
        // dialog is released in the box the focus came back to, and must not revert it.
        const bool pressedHere = m_keyDownIn == watched && m_keyDown == keyEvent->key();
        if (!keyEvent->isAutoRepeat()) {
            m_keyDownIn = nullptr;
            if (pressedHere)
                guarded(m_errors, [&] { FormKeyUp(watched, keyEvent->key()); });
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The row panels, the preview and the About panel fill their page's width (and the latter two its
// height), whatever size the page control gives its pages.
void T_Form1::fitToPage(QWidget *page) {
    const QSize size = page->size();
    for (QWidget *row : m_lines->rowPanels()) {
        if (row->parentWidget() == page)
            row->resize(size.width(), row->height());
    }
    for (QWidget *filling : std::as_const(m_pageFillers)) {
        if (filling->parentWidget() == page)
            filling->setGeometry(QRect(QPoint(0, 0), size));
    }
    // The preview's note takes a line at the foot of its page while it is shown.
    if (m_previewNote && m_previewNote->parentWidget() == page &&
        m_previewNote->isVisibleTo(page)) {
        const int height = m_previewNote->sizeHint().height();
        m_previewNote->setGeometry(0, size.height() - height, size.width(), height);
        m_preview->setGeometry(0, 0, size.width(), size.height() - height);
    }
}

void T_Form1::keyReleaseEvent(QKeyEvent *event) {
    guarded(m_errors, [&] { FormKeyUp(this, event->key()); });
    QWidget::keyReleaseEvent(event);
}

} // namespace velmora
