#include "app/Unit1.h"

#include "dialogs/NewReleaseDialog.h"
#include "dialogs/SiteSettingsDialog.h"
#include "dialogs/SitesDialog.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "document/LineOrder.h"
#include "document/FormDocument.h"
#include "document/Release.h"
#include "storage/SitesFile.h"
#include "document/LineBreaks.h"
#include "document/SiteText.h"
#include "interchange/FactsImport.h"
#include "interchange/PadExport.h"
#include "platform/Application.h"
#include "platform/ErrorBox.h"
#include "platform/ProgramBox.h"
#include "storage/CategoryFile.h"
#include "storage/DialogTexts.h"
#include "storage/FileNoEx.h"
#include "storage/FormFile.h"
#include "storage/FormInfo.h"
#include "storage/LastFileLocation.h"
#include "storage/Settings.h"
#include "storage/SitesExport.h"
#include "storage/TextFile.h"
#include "widgets/Cwstatus.h"
#include "widgets/LineBox.h"
#include "widgets/Look.h"
#include "widgets/Panel.h"
#include "widgets/WindowPlacement.h"
#include "widgets/jvStringGrid.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace velmora {

namespace {

using Look::arial;
using Look::fixedFont;

void setColors(QWidget *widget, const QColor &base, const QColor &text) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Disabled, QPalette::Base, base);
    widget->setPalette(palette);
}

TPanel *makePanel(QWidget *parent, const QString &name, const QRect &geometry) {
    auto *panel = new TPanel(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    return panel;
}

// The text of a multi-line box as it stands, character for character: toPlainText() would turn
// no-break spaces into blanks and line separators into line breaks. Only the separator between
// paragraphs becomes a line feed.
QString rawText(const QPlainTextEdit *box) {
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// A text set by the program shows from its start, as typed text would before the caret moved.
void setEditText(QLineEdit *edit, const QString &text) {
    edit->setText(text);
    edit->setCursorPosition(0);
}

LineBox *makeEdit(QWidget *parent, const QString &name, const QRect &geometry) {
    auto *edit = new LineBox(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    return edit;
}

// Black status panel of the Line Order page with its caption centred in yellow.
TPanel *makeStatusPanel(QWidget *parent, const QString &name, const QRect &geometry) {
    TPanel *panel = makePanel(parent, name, geometry);
    panel->setBevelOuter(TPanel::bvNone);
    panel->setBevelInner(TPanel::bvNone);
    panel->setBorderStyle(TPanel::bsSingle);
    panel->setColor(Qt::black);
    panel->setFontColor(Qt::yellow);
    panel->setFont(arial(13, true));
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

bool movesBetweenControls(const QFocusEvent *event) {
    return event->reason() != Qt::ActiveWindowFocusReason &&
           event->reason() != Qt::PopupFocusReason;
}

// A flat toolbar button that draws its picture at the picture's own size, centred, as a speed
// button does: the style would shrink a 32-pixel picture to the button's inner frame, and the
// shrunken picture is blurred at every scale.
class PictureButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.icon = QIcon(); // the style draws the frame only
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        QRect target(QPoint(0, 0), iconSize());
        target.moveCenter(rect().center());
        icon().paint(&painter, target, Qt::AlignCenter,
                     isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
};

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
    {"About_SB", 648, 33, QT_TRANSLATE_NOOP("velmora::T_Form1", "About ..."), "about.xpm", 27,
     false, &T_Form1::Help_SBClick},
};

const QString kFormFilter = QStringLiteral("Form Files ( *.frm )|*.frm|All Files ( *.* )|*.*");
const QString kTextFilter = QStringLiteral("Text Files ( *.txt )|*.txt|All Files ( *.* )|*.*");
const QString kFactsFilter =
    QStringLiteral("PAD and AppStream Files ( *.xml )|*.xml|All Files ( *.* )|*.*");
const QString kPadFilter = QStringLiteral("PAD Files ( *.xml )|*.xml");

} // namespace

QString T_Form1::makersNotice() {
    return tr("by Zorvel Group");
}
QString T_Form1::homePageAddress() {
    return QStringLiteral("https://zorvel.example/velmora");
}
QString T_Form1::mailAddress() {
    return QStringLiteral("velmora@zorvel.example");
}

QStringList T_Form1::helpText() {
    const QString rule(53, QLatin1Char('-'));
    return {
        rule,
        tr("               Zorvel Velmora v1.0"),
        rule,
        QString(),
        tr("  This Program was created for easy create Forms for "),
        tr("Sites where You intended to submit your programs. "),
        tr(" Because almoust every site need a different type of "),
        tr("submision form, this Program allow you to easy modify"),
        tr("type of final form : once you completed all "),
        tr("information you need to submit, go in \"Line Order\" "),
        tr("Tab and arrange order of final information. When "),
        tr("done, view in \"Preview\" Tab. If is correct, press "),
        tr("\"Export to TextFile\" and save as .txt or with another"),
        tr("extension."),
        QString(),
        rule,
        tr("Zorvel Velmora v1.0"),
        makersNotice(),
        QString(),
        tr("Keys, wherever the cursor is:"),
        tr("  Ctrl+N  New File"),
        tr("  Ctrl+O  Open File ..."),
        tr("  Ctrl+L  Open Last File"),
        tr("  Ctrl+S  Save File (in place once it has a name)"),
        tr("  Ctrl+Shift+S  Save File as ..."),
        tr("  Ctrl+E  Export to TextFile"),
        tr("  Ctrl+U  Update Line Order"),
        tr("  Ctrl+P  Send Line Order to Preview"),
        tr("  Ctrl+Shift+L  Apply Layout ..."),
        tr("  Ctrl+Shift+E  Export for All Sites ..."),
        tr("  Ctrl+I  Import Facts ..."),
        tr("  Ctrl+Shift+P  Export PAD ..."),
        tr("  Ctrl+R  New Release ..."),
        tr("  Ctrl+T  Site Settings ..."),
        tr("  F1      Help"),
        tr("  Alt+Up, Alt+Down  move the selected row"),
        tr("  Ctrl+Enter  line break in the Description"),
        QString(),
        tr("Home page: ") + homePageAddress(),
        tr("Mail: ") + mailAddress(),
        QString(),
        rule,
    };
}

T_Form1::T_Form1(Services services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_services(std::move(services)), m_errors(m_services.errorReport()),
      m_openDialog(FileDialog::Mode::Open, kFormFilter, QStringLiteral("*.frm"), false),
      m_applyLayoutDialog(FileDialog::Mode::Open, kFormFilter, QStringLiteral("*.frm"), false),
      m_saveDialog(FileDialog::Mode::Save, kFormFilter, QStringLiteral("*.frm"), true),
      m_saveDialogExport(FileDialog::Mode::Save, kTextFilter, QStringLiteral("*.txt"), true),
      m_layoutsDialog(FileDialog::Mode::OpenMany, kFormFilter, QStringLiteral("*.frm"), false),
      m_sitesFolderDialog(FileDialog::Mode::Folder, QString(), QString(), false),
      m_factsDialog(FileDialog::Mode::Open, kFactsFilter, QStringLiteral("*.xml"), false),
      m_padDialog(FileDialog::Mode::Save, kPadFilter, QStringLiteral("*.xml"), true) {
    setObjectName(QStringLiteral("_Form1"));
    // Each command's file dialog is captioned with the command.
    m_applyLayoutDialog.setTitle(tr("Apply Layout"));
    m_layoutsDialog.setTitle(tr("Export for All Sites"));
    m_sitesFolderDialog.setTitle(tr("Export for All Sites"));
    m_factsDialog.setTitle(tr("Import Facts"));
    m_padDialog.setTitle(tr("Export PAD"));
    m_lastFileFolder =
        lastFileFolder(m_services.programFolderPath(),
                       QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    setWindowTitle(tr("Velmora v1.0       ") + makersNotice());
    setWindowIcon(QIcon(QStringLiteral(":/pictures/app.xpm")));
    setFont(arial(11));
    setAutoFillBackground(true);
    setColors(this, Look::silver(), Qt::black);
    // Panels and the status bar take the button colour: silver, as the window.
    QPalette buttons = palette();
    buttons.setColor(QPalette::Button, Look::silver());
    setPalette(buttons);
    move(256, 167);
    setFixedSize(688, 477);

    buildToolbar();
    buildPages();
    buildStatusBar();
    bindBoxes();

    buildShortcuts();

    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setObjectName(QStringLiteral("TimerDeAutoSave"));
    m_autoSaveTimer->setInterval(60000);
    connectGuarded(m_errors, m_autoSaveTimer, &QTimer::timeout, this,
                   [this] { TimerDeAutoSaveTimer(); });
    m_autoSaveTimer->start();

    // The window's placement is restored once it is built and before its creation handler runs.
    m_placement = std::make_unique<WindowPlacement>(this);
    m_formInfo = std::make_unique<TFormInfo>(*m_placement);
    m_formInfo->setCompany(QStringLiteral("Zorvel"));
    m_formInfo->setAppName(QStringLiteral("Velmora"));
    m_formInfo->setFormName(QStringLiteral("_Form1"));
    m_formInfo->setSettingsFolder(m_services.settingsFolder);
    guarded(m_errors, [this] { m_formInfo->Loaded(); });

    guarded(m_errors, [this] { FormCreate(); });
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
    if (form2)
        connect(form2, &OptionDialog::textComposed,
                lineEdit(FieldCatalogue::PlatformsKey, BoxColumn::Text), &QLineEdit::setText,
                Qt::UniqueConnection);
    if (form3)
        connect(form3, &OptionDialog::textComposed,
                lineEdit(FieldCatalogue::InstallSupportKey, BoxColumn::Text), &QLineEdit::setText,
                Qt::UniqueConnection);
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
                       [this, onClick = spec.onClick] { (this->*onClick)(); });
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
        {QKeySequence(Qt::CTRL | Qt::Key_E), &T_Form1::Export_SBClick},
        {QKeySequence(Qt::CTRL | Qt::Key_U), &T_Form1::UpdateList_SBClick},
        {QKeySequence(Qt::CTRL | Qt::Key_P), &T_Form1::Preview_SBClick},
        {QKeySequence(Qt::Key_F1), &T_Form1::Help_SBClick},
    };
    for (const auto &shortcut : shortcuts) {
        auto *s = new QShortcut(shortcut.keys, this);
        s->setContext(Qt::WindowShortcut);
        m_shortcutKeys << shortcut.keys;
        connectGuarded(m_errors, s, &QShortcut::activated, this,
                       [this, command = shortcut.command] { (this->*command)(); });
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
    for (int i = 0; i < captions.size(); ++i) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        page->setAutoFillBackground(true);
        setColors(page, Look::silver(), Qt::black);
        m_pages->addTab(page, captions.at(i));
        page->installEventFilter(this);
        if (i < FieldCatalogue::PageCount)
            buildDataPage(i + 1, page);
    }
    buildLineOrderPage(m_pages->widget(LineOrderPage));
    buildPreviewPage(m_pages->widget(PreviewPage));
    buildAboutPage(m_pages->widget(AboutPage));

    // Every page change reaches the handler; a switch made by a command is told apart by its flag.
    connectGuarded(m_errors, m_pages, &QTabWidget::currentChanged, this, [this] {
        if (!m_commandSwitch)
            PageControl1Change();
    });
}

void T_Form1::buildDataPage(int pageNumber, QWidget *page) {
    const Page &info = FieldCatalogue::page(pageNumber);
    int top = 0;
    for (int row = 1; row <= info.rows; ++row) {
        const int key = FieldCatalogue::keyAt(pageNumber, row);
        const int height = key == FieldCatalogue::DescriptionKey ? 116 : 29;
        TPanel *rowPanel =
            makePanel(page, QStringLiteral("Row_%1").arg(key), QRect(0, top, 678, height));
        rowPanel->setBevelOuter(TPanel::bvRaised);
        rowPanel->setBevelInner(TPanel::bvLowered);
        m_rowPanels << rowPanel;
        buildLineRow(key, rowPanel);
        top += height;
    }
    TPanel *title =
        makePanel(page, QStringLiteral("Title_%1").arg(pageNumber), QRect(492, 350, 185, 25));
    title->setBevelOuter(TPanel::bvNone);
    title->setBevelInner(TPanel::bvLowered);
    title->setBorderStyle(TPanel::bsSingle);
    title->setColor(Qt::black);
    title->setFontColor(Look::silver());
    title->setFont(arial(13, true));
    title->setCaption(QString::fromLatin1(info.title));
}

void T_Form1::buildLineRow(int key, TPanel *rowPanel) {
    const Line &line = FieldCatalogue::line(key);
    const bool description = key == FieldCatalogue::DescriptionKey;
    const int boxTop = description ? 47 : 3;

    TPanel *category = makePanel(rowPanel, QStringLiteral("Category_%1").arg(key),
                                 QRect(2, 2, 123, description ? 112 : 25));
    category->setBevelOuter(TPanel::bvNone);
    category->setBevelInner(TPanel::bvLowered);
    if (FieldCatalogue::hasEditableCategory(key)) {
        QLineEdit *edit = makeEdit(category, FieldCatalogue::boxName(key, BoxColumn::Category),
                                   QRect(1, 1, 119, 22));
        setColors(edit, Look::teal(), Qt::black);
        edit->setFont(arial(11, true));
        edit->setStatusTip(tr("Category (Editable)"));
        setEditText(edit, FieldCatalogue::defaultText(key, BoxColumn::Category));
        m_boxes[key][int(BoxColumn::Category)] = edit;
        attachBoxHandlers(edit, true);
    } else {
        category->setColor(Look::teal());
        category->setFont(arial(11, true));
        category->setCaption(QString::fromLatin1(line.category));
        category->setStatusTip(tr("Category"));
    }

    QLineEdit *before = makeEdit(rowPanel, FieldCatalogue::boxName(key, BoxColumn::Before),
                                 QRect(128, boxTop, 89, 22));
    setColors(before, Look::grey(), Qt::white);
    before->setStatusTip(tr("Insert Before Text"));
    setEditText(before, FieldCatalogue::defaultText(key, BoxColumn::Before));
    if (key == 1)
        before->setToolTip(tr("Insert Before Text"));
    m_boxes[key][int(BoxColumn::Before)] = before;
    attachBoxHandlers(before, true);

    if (description) {
        m_description = new QPlainTextEdit(rowPanel);
        m_description->setObjectName(FieldCatalogue::boxName(key, BoxColumn::Text));
        m_description->setGeometry(220, 4, 333, 105);
        m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_description->setStatusTip(tr("Text"));
        m_description->setTabChangesFocus(true);
        setColors(m_description, Qt::white, Qt::black);
        attachBoxHandlers(m_description, false);
    } else {
        QLineEdit *text = makeEdit(rowPanel, FieldCatalogue::boxName(key, BoxColumn::Text),
                                   QRect(220, boxTop, 333, 22));
        setColors(text, Qt::white, Qt::black);
        text->setStatusTip(tr("Text"));
        setEditText(text, FieldCatalogue::defaultText(key, BoxColumn::Text));
        m_boxes[key][int(BoxColumn::Text)] = text;
        attachBoxHandlers(text, true);
    }

    const bool withButton =
        key == FieldCatalogue::PlatformsKey || key == FieldCatalogue::InstallSupportKey;
    QLineEdit *after = makeEdit(rowPanel, FieldCatalogue::boxName(key, BoxColumn::After),
                                QRect(556, boxTop, withButton ? 93 : 117, 22));
    setColors(after, Look::grey(), Qt::white);
    after->setStatusTip(tr("Insert After Text"));
    setEditText(after, FieldCatalogue::defaultText(key, BoxColumn::After));
    m_boxes[key][int(BoxColumn::After)] = after;
    attachBoxHandlers(after, true);

    if (withButton) {
        auto *button = new QToolButton(rowPanel);
        const bool platforms = key == FieldCatalogue::PlatformsKey;
        button->setObjectName(platforms ? QStringLiteral("SelPlatf_SB")
                                        : QStringLiteral("InstallSup_SB"));
        button->setGeometry(652, 4, 21, 21);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setText(QStringLiteral("..."));
        button->setFont(arial(13, true));
        button->setCursor(Qt::PointingHandCursor);
        button->setStatusTip(platforms ? tr("Select Platforms ...")
                                       : tr("Tipe of Install Supported ..."));
        connectGuarded(m_errors, button, &QToolButton::clicked, this, [this, platforms] {
            platforms ? SelPlatf_SBClick() : InstallSup_SBClick();
        });
    }

    // Up and Down go to the same box of the line above or below.
    for (int column = 0; column < 4; ++column) {
        if (auto *box = qobject_cast<LineBox *>(m_boxes[key][column]))
            connect(box, &LineBox::lineStepRequested, this, [this, key, column](int step) {
                focusLineBeside(key, BoxColumn(column), step);
            });
    }

    // Within a row the focus goes category, before, text, after.
    QWidget *chain[] = {m_boxes[key][0], before,
                        description ? static_cast<QWidget *>(m_description) : m_boxes[key][2],
                        after};
    QWidget *previous = nullptr;
    for (QWidget *w : chain) {
        if (!w)
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

void T_Form1::focusLineBeside(int key, BoxColumn column, int step) {
    const Line &line = FieldCatalogue::line(key);
    const int row = line.row + step;
    if (row < 1 || row > FieldCatalogue::page(line.page).rows)
        return;
    const int besideKey = FieldCatalogue::keyAt(line.page, row);
    QWidget *target = column == BoxColumn::Text && besideKey == FieldCatalogue::DescriptionKey
                          ? static_cast<QWidget *>(m_description)
                          : m_boxes[besideKey][int(column)];
    // As Tab and Shift+Tab reach a box.
    if (target)
        target->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void T_Form1::attachBoxHandlers(QWidget *box, bool single) {
    box->installEventFilter(this);
    Q_UNUSED(single);
}

// Each box shows its text in the document, both ways: what is typed goes in, what the document
// changes comes out. The document marks the form changed when a text really changes.
void T_Form1::bindBoxes() {
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        for (BoxColumn column :
             {BoxColumn::Category, BoxColumn::Before, BoxColumn::Text, BoxColumn::After}) {
            if (QLineEdit *edit = lineEdit(key, column))
                connect(edit, &QLineEdit::textChanged, this,
                        [this, key, column] { Edit_010101Change(key, column); });
        }
    }
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { Edit_010101Change(FieldCatalogue::DescriptionKey, BoxColumn::Text); });
    connect(m_doc, &FormDocument::textChanged, this,
            [this](int key, BoxColumn column) { showText(key, column); });
}

void T_Form1::showText(int key, BoxColumn column) {
    const QString text = m_doc->text(key, column);
    if (key == FieldCatalogue::DescriptionKey && column == BoxColumn::Text) {
        const QString plain = LineBreaks::asLf(text);
        // Setting the same text again would count as a change.
        if (rawText(m_description) != plain)
            m_description->setPlainText(plain);
        return;
    }
    QLineEdit *edit = lineEdit(key, column);
    if (edit && edit->text() != text)
        setEditText(edit, text);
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
    m_grid = new TjvStringGrid(&m_doc->lineOrder(), page);
    m_grid->setObjectName(QStringLiteral("StringGrid"));
    m_grid->setGeometry(0, 29, 678, 347);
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
}

void T_Form1::buildAboutPage(QWidget *page) {
    TPanel *panel172 = makePanel(page, QStringLiteral("Panel172"), QRect(0, 0, 678, 376));
    m_pageFillers << panel172;
    panel172->setBevelOuter(TPanel::bvNone);
    panel172->setBevelInner(TPanel::bvLowered);

    TPanel *frame = makePanel(panel172, QStringLiteral("Panel173"), QRect(8, 8, 204, 204));
    auto *image = new QLabel(frame);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(2, 2, 200, 200);
    // Through QIcon, which also takes aboutpicture@2x.png on a screen scaled to 200 %.
    image->setPixmap(QIcon(QStringLiteral(":/pictures/aboutpicture.png")).pixmap(QSize(200, 200)));

    auto *help = new QPlainTextEdit(panel172);
    help->setObjectName(QStringLiteral("RichEdit1"));
    help->setGeometry(220, 8, 449, 361);
    help->setReadOnly(true);
    help->setLineWrapMode(QPlainTextEdit::NoWrap);
    help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    help->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    help->setFont(fixedFont(12));
    // Only the text area is black; the scroll bars keep the window's colours.
    QPalette helpColors = help->palette();
    helpColors.setColor(QPalette::Base, Qt::black);
    helpColors.setColor(QPalette::Text, Qt::yellow);
    help->setPalette(helpColors);
    help->setPlainText(helpText().join(QLatin1Char('\n')));

    const auto makeLink = [&](const QString &name, int top, const QString &caption,
                              const QString &hint, void (T_Form1::*handler)()) {
        TPanel *link = makePanel(panel172, name, QRect(8, top, 205, 21));
        link->setBevelOuter(TPanel::bvNone);
        link->setBevelInner(TPanel::bvLowered);
        QFont font = fixedFont(12);
        font.setUnderline(true);
        link->setFont(font);
        link->setFontColor(Qt::blue);
        link->setCaption(caption);
        link->setStatusTip(hint);
        link->setCursor(Qt::PointingHandCursor);
        connectGuarded(m_errors, link, &TPanel::clicked, this,
                       [this, handler] { (this->*handler)(); });
    };
    makeLink(QStringLiteral("Panel175"), 216, makersNotice(), tr("Go to Home Page"),
             &T_Form1::Panel175Click);
    makeLink(QStringLiteral("Panel181"), 240, mailAddress(), tr("mail to Zorvel Group"),
             &T_Form1::Panel181Click);

    TPanel *credits = makePanel(panel172, QStringLiteral("Panel176"), QRect(4, 276, 213, 93));
    credits->setBevelOuter(TPanel::bvLowered);
    credits->setBevelInner(TPanel::bvNone);
    auto *creditsText = new QLabel(credits);
    creditsText->setGeometry(6, 4, 201, 85);
    creditsText->setWordWrap(true);
    creditsText->setAlignment(Qt::AlignCenter);
    creditsText->setText(
        tr("Velmora v1.0\n%1\n\nPictures, help and code\nby the Velmora team").arg(makersNotice()));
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
}

// ---------------------------------------------------------------------------------------------
// Creation and close

void T_Form1::FormCreate() {
    // The window takes the hint notification over; the status bar then follows the hint through
    // its own refresh.
    Application::setOnHint([] {});
    m_enterText.clear();
    m_doc->start();
    const int widths[] = {0, 130, 110, 300, 110};
    for (int column = 0; column < 5; ++column)
        m_grid->setColumnWidth(column, widths[column]);
    InitLineOrder();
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
    // A failing step shows its error and stops the steps after it; the window closes all the same,
    // so that the user can always quit.
    guarded(m_errors, [this] { FormCloseQuery(); });
    event->accept();
    Q_EMIT closed();
}

// ---------------------------------------------------------------------------------------------
// Line boxes

QLineEdit *T_Form1::lineEdit(int key, BoxColumn column) const {
    if (key < 1 || key > FieldCatalogue::LineCount)
        return nullptr;
    return m_boxes[key][int(column)];
}

QString T_Form1::text(int key, BoxColumn column) const {
    if (key == FieldCatalogue::DescriptionKey && column == BoxColumn::Text) {
        QString text = rawText(m_description);
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        return text;
    }
    QLineEdit *edit = lineEdit(key, column);
    return edit ? edit->text() : QString();
}

void T_Form1::setText(int key, BoxColumn column, const QString &text) {
    if (key == FieldCatalogue::DescriptionKey && column == BoxColumn::Text) {
        const QString plain = LineBreaks::asLf(text);
        if (rawText(m_description) != plain)
            m_description->setPlainText(plain);
        return;
    }
    if (QLineEdit *edit = lineEdit(key, column))
        setEditText(edit, text);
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
    return text;
}

void T_Form1::OpenFormFile(const QString &fileName) {
    m_doc->open(fileName);
    BuildPreview();
}

void T_Form1::SaveFormFile(const QString &fileName) {
    m_doc->save(fileName);
}

QString T_Form1::lastFileName() const {
    return m_lastFileFolder + QStringLiteral("LastFile.frm");
}

void T_Form1::SaveLastFile() {
    m_doc->saveLast(lastFileName());
}

void T_Form1::OpenLastFile() {
    m_doc->openLast(lastFileName());
    BuildPreview();
}

void T_Form1::NewFile() {
    m_doc->newForm();
    setWindowTitle(tr("Velmora ") + makersNotice() + tr("  - NEW -"));
    BuildPreview();
}

bool T_Form1::mayReplaceForm() {
    if (!m_doc->status().unsaved())
        return true;
    return ProgramBox::show(this, QMessageBox::Question, m_services.title,
                            tr("The form has changes that are not saved. Discard them?"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                            QStringLiteral("DiscardQuestion")) == QMessageBox::Yes;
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

void T_Form1::New_SBClick() {
    if (mayReplaceForm())
        NewFile();
}

void T_Form1::LastFile_SBClick() {
    if (mayReplaceForm())
        OpenLastFile();
}

void T_Form1::OpenFile_SBClick() {
    if (!mayReplaceForm())
        return;
    m_openDialog.setFileName(m_doc->folder());
    if (m_services.runFileDialog(m_openDialog, this))
        OpenFormFile(m_openDialog.fileName());
}

void T_Form1::SaveFile_SBClick() {
    // The dialog proposes the form that is open, never another site's.
    m_saveDialog.setFileName(m_doc->fileName().isEmpty() ? m_doc->folder() : m_doc->fileName());
    if (m_services.runFileDialog(m_saveDialog, this))
        SaveFormFile(m_saveDialog.fileName());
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
    reportPlaceholders(m_previewPlaceholders);
}

void T_Form1::reportPlaceholders(const QList<Placeholders::Problem> &problems) {
    if (problems.isEmpty())
        return;
    QStringList lines{tr("Placeholders left as typed:")};
    for (const Placeholders::Problem &problem : problems)
        lines << problem.message() + QLatin1Char('.');
    ProgramBox::show(this, QMessageBox::Warning, m_services.title, lines.join(QLatin1Char('\n')));
}

// Ctrl+S: the open form's own file, with no dialog; a new form asks for its name.
void T_Form1::saveInPlace() {
    if (m_doc->fileName().isEmpty())
        SaveFile_SBClick();
    else
        SaveFormFile(m_doc->fileName());
}

void T_Form1::ApplyLayout_SBClick() {
    m_applyLayoutDialog.setFileName(m_doc->folder());
    if (!m_services.runFileDialog(m_applyLayoutDialog, this))
        return;
    m_doc->applyLayout(m_applyLayoutDialog.fileName());
    showPage(LineOrderPage);
}

// The sites the open form remembers (NAME.sites beside NAME.frm); none for a new form.
Sites T_Form1::rememberedSites() const {
    const QString form = m_doc->fileName();
    return form.isEmpty() ? Sites() : SitesFile::load(SitesFile::fileFor(form)).sites;
}

void T_Form1::ExportAll_SBClick() {
    SitesDialog dialog(m_services, this);
    dialog.setSites(rememberedSites());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Sites sites = dialog.sites();
    // The choice is kept with a form that has a file; a new form has nowhere to keep it.
    if (!m_doc->fileName().isEmpty())
        SitesFile::save(SitesFile::fileFor(m_doc->fileName()), sites);
    writeSites(sites);
}

void T_Form1::writeSites(const Sites &remembered) {
    // The folder the form remembers is made when it is missing, with its parents.
    QDir().mkpath(remembered.folder);
    // What is typed counts, whether or not it has reached the grid; the form itself stays.
    SitesExport sites(remembered.layouts, remembered.folder, m_doc->facts());
    const int existing = int(sites.existingTargets().size());
    if (existing > 0 &&
        ProgramBox::show(this, QMessageBox::Question, m_services.title,
                         existing == 1 ? tr("Replace 1 existing file?")
                                       : tr("Replace %1 existing files?").arg(existing),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QProgressDialog progress(tr("Writing the site texts ..."), tr("Cancel"), 0, sites.count(),
                             this);
    progress.setWindowTitle(m_services.title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    sites.writeAll([&progress](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    progress.reset();
    QString summary = sites.summary();
    int written = sites.writtenCount();
    if (!remembered.padFile.isEmpty()) {
        QList<Placeholders::Problem> problems;
        const QList<RuleBreak> broken = writePadFile(
            remembered.padFile, Placeholders::expandFacts(m_doc->facts(), &problems));
        summary += QLatin1Char('\n') + padExportSummary(remembered.padFile, broken);
        ++written;
    }
    // Nothing written is a warning, whatever the reason.
    ProgramBox::show(this, written == 0 ? QMessageBox::Warning : QMessageBox::Information,
                     m_services.title, summary);
}

void T_Form1::NewRelease_SBClick() {
    const Sites sites = rememberedSites();
    NewReleaseDialog dialog(m_services, this);
    dialog.setRelease({m_doc->text(Release::VersionKey, BoxColumn::Text),
                       Release::dateText(QDate::currentDate(),
                                         m_doc->text(Release::DateKey, BoxColumn::Text)),
                       QString(), true},
                      !sites.layouts.isEmpty());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const NewRelease release = dialog.release();
    const QList<int> old = m_doc->newRelease(release.version, release.date, release.installer);
    if (release.writeSites && !sites.layouts.isEmpty() && !sites.folder.isEmpty()) {
        m_doc->bringGridUpToDate();
        writeSites(sites);
    }
    BuildPreview();
    if (old.isEmpty())
        return;
    QStringList lines{tr("These lines still hold the version before:")};
    for (int key : old)
        lines << tr("line %1 (%2)")
                     .arg(key)
                     .arg(FieldCatalogue::hasEditableCategory(key)
                              ? m_doc->text(key, BoxColumn::Category)
                              : QString::fromLatin1(FieldCatalogue::line(key).category));
    ProgramBox::show(this, QMessageBox::Warning, m_services.title, lines.join(QLatin1Char('\n')));
}

void T_Form1::SiteSettings_SBClick() {
    SiteSettingsDialog dialog(this);
    dialog.setSettings(m_doc->siteSettings());
    dialog.setSelectedRow(std::max(0, m_grid->selectedRow()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_doc->setSiteSettings(dialog.settings());
    m_doc->bringGridUpToDate();
    BuildPreview();
}

void T_Form1::ImportFacts_SBClick() {
    if (!m_services.runFileDialog(m_factsDialog, this))
        return;
    const QString fileName = m_factsDialog.fileName();
    // The whole file is read and checked before any box changes.
    const ImportedFacts imported = readFactsFile(fileName);
    Facts facts = m_doc->facts();
    const AppliedImport applied = applyImport(imported, facts);
    m_doc->takeFacts(facts, applied.filledKeys, applied.categoryKeys, applied.beforeTexts);
    ProgramBox::show(this, QMessageBox::Information, m_services.title,
                     importSummary(fileName, imported, applied));
}

void T_Form1::ExportPad_SBClick() {
    if (!m_services.runFileDialog(m_padDialog, this))
        return;
    const QString fileName = m_padDialog.fileName();
    QList<Placeholders::Problem> problems;
    const QList<RuleBreak> broken =
        writePadFile(fileName, Placeholders::expandFacts(m_doc->facts(), &problems));
    reportPlaceholders(problems);
    ProgramBox::show(this, QMessageBox::Information, m_services.title,
                     padExportSummary(fileName, broken));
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
    m_services.openAddress(homePageAddress());
}

void T_Form1::Panel181Click() {
    m_services.openAddress(QStringLiteral("mailto:") + mailAddress());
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
        setEditText(edit, m_enterText);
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
    case QEvent::KeyPress:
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
        if (watched == m_description) {
            const auto *keyEvent = static_cast<QKeyEvent *>(event);
            if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
                if (keyEvent->modifiers() == Qt::ControlModifier)
                    m_description->insertPlainText(QStringLiteral("\n"));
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
    for (QWidget *row : std::as_const(m_rowPanels)) {
        if (row->parentWidget() == page)
            row->resize(size.width(), row->height());
    }
    for (QWidget *filling : std::as_const(m_pageFillers)) {
        if (filling->parentWidget() == page)
            filling->setGeometry(QRect(QPoint(0, 0), size));
    }
}

void T_Form1::keyReleaseEvent(QKeyEvent *event) {
    guarded(m_errors, [&] { FormKeyUp(this, event->key()); });
    QWidget::keyReleaseEvent(event);
}

} // namespace velmora
