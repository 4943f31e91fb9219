#include "dialogs/OptionDialog.h"

#include "widgets/Look.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>

#include <limits>

namespace velmora {

namespace {

void setBaseColour(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

// The style's usual gap between box and caption would push "Edit" out of its 37 pixels.
class NarrowCheckBoxStyle : public QProxyStyle {
public:
    NarrowCheckBoxStyle() : QProxyStyle(QApplication::style()->name()) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override {
        if (metric == PM_CheckBoxLabelSpacing)
            return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

OptionDialog::OptionDialog(QWidget *mainWindow, const Services &services, const QString &caption,
                           int clientWidth, int clientHeight)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      m_errors(services.errorReport()) {
    setWindowTitle(caption);
    setModal(false);
    setFixedSize(clientWidth, clientHeight);
    setFont(Look::arial(11));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Look::silver());
    palette.setColor(QPalette::Button, Look::silver());
    setPalette(palette);

    m_frame = new TPanel(this);
    m_frame->setObjectName(QStringLiteral("Panel1"));
    m_frame->setGeometry(0, 0, clientWidth, clientHeight);
    m_frame->setBevelOuter(TPanel::bvRaised);
    m_frame->setBevelInner(TPanel::bvLowered);
}

void OptionDialog::showDialog() {
    if (isHidden())
        show();
    raise();
    activateWindow();
}

QStringList OptionDialog::optionTexts() const {
    QStringList texts;
    for (const QLineEdit *edit : m_optionEdits)
        texts << edit->text();
    return texts;
}

void OptionDialog::setOptionTexts(const QStringList &texts) {
    for (qsizetype i = 0; i < m_optionEdits.size() && i < texts.size(); ++i)
        m_optionEdits.at(i)->setText(texts.at(i));
}

void OptionDialog::setVisible(bool visible) {
    // Centred on the screen the first time only; later showings keep where the user left it.
    // Until the window system frames this window, its frame is taken to be the main window's.
    if (visible && !m_placed) {
        m_placed = true;
        QSize extra = knownFrameExtra();
        if (extra.isNull() && parentWidget()) {
            const QWidget *main = parentWidget()->window();
            extra = main->frameGeometry().size() - main->size();
        }
        m_awaitingFrame = knownFrameExtra().isNull();
        m_assumedFrameExtra = extra;
        centreOnScreen(extra);
    }
    QDialog::setVisible(visible);
}

QSize OptionDialog::knownFrameExtra() const {
    return frameGeometry().size() - size();
}

void OptionDialog::centreOnScreen(QSize frameExtra) {
    QScreen *screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = size() + frameExtra;
    // A top-level window is moved by its frame's corner.
    move(area.x() + (area.width() - outer.width()) / 2,
         area.y() + (area.height() - outer.height()) / 2);
}

bool OptionDialog::event(QEvent *event) {
    const bool handled = QDialog::event(event);
    // Once the frame is known, a first placement made with another frame size is put right.
    if (m_awaitingFrame && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
         event->type() == QEvent::Show)) {
        const QSize extra = knownFrameExtra();
        if (!extra.isNull()) {
            m_awaitingFrame = false;
            if (extra != m_assumedFrameExtra)
                centreOnScreen(extra);
        }
    }
    return handled;
}

void OptionDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A spontaneous show is the window system restoring the window, not a new showing.
    if (!event->spontaneous()) {
        guarded(m_errors, [this] { FormShow(); });
        focusFirstOption();
    }
}

// A showing starts on an option, as if tabbed to, so that Space ticks or picks it at once: the
// option picked among buttons of which one is picked, else the first.
void OptionDialog::focusFirstOption() {
    if (m_options.isEmpty())
        return;
    QAbstractButton *first = m_options.constFirst();
    for (QAbstractButton *option : std::as_const(m_options)) {
        if (option->autoExclusive() && option->isChecked()) {
            first = option;
            break;
        }
    }
    first->setFocus(Qt::TabFocusReason);
}

void OptionDialog::closeEvent(QCloseEvent *event) {
    bool canClose = true;
    guarded(m_errors, [&] { FormCloseQuery(canClose); });
    if (canClose)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// Esc and Enter are taken by the event filter; other keys the controls leave go nowhere, as in
// a plain window.
void OptionDialog::keyPressEvent(QKeyEvent *event) {
    QWidget::keyPressEvent(event);
}

QList<QAbstractButton *> OptionDialog::keyStops() const {
    QList<QAbstractButton *> stops = m_options;
    stops << Cancel_SB << OK_SB;
    return stops;
}

std::pair<int, int> OptionDialog::screenPlace(const QWidget *widget) const {
    const QPoint centre = widget->mapTo(this, widget->rect().center());
    return {(centre.y() - kHeaderTop - kHeaderHeight) / kRowHeight, centre.x()};
}

void OptionDialog::moveFocusFrom(QWidget *from, bool forward) {
    const QList<QAbstractButton *> stops = keyStops();
    QAbstractButton *to = nullptr;
    if (from == this || !from) {
        to = forward ? stops.constFirst() : stops.constLast();
    } else {
        // An option text box clicked into is passed by its place on the screen.
        const auto place = screenPlace(from);
        for (QAbstractButton *stop : stops) {
            if (stop == from)
                continue;
            const auto stopPlace = screenPlace(stop);
            if (forward && stopPlace > place) {
                to = stop;
                break;
            }
            if (!forward && stopPlace < place)
                to = stop;
        }
        if (!to)
            to = forward ? stops.constFirst() : stops.constLast();
    }
    to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool OptionDialog::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers == Qt::NoModifier &&
        (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        moveFocusFrom(widget, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        return true;
    }
    // Enter presses the button with the focus, and OK anywhere else; Esc is Cancel.
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            (widget == Cancel_SB ? Cancel_SB : OK_SB)->click();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Cancel_SB->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A reject from code goes the way of every other close request.
void OptionDialog::reject() {
    close();
}

void OptionDialog::FormCloseQuery(bool &canClose) {
    canClose = false;
    hide();
}

void OptionDialog::Cancel_SBClick() {
    close();
}

void OptionDialog::addButtons(int top) {
    Cancel_SB = addPictureButton(QStringLiteral("Cancel_SB"),
                                 QStringLiteral(":/pictures/cross.xpm"), 232, top);
    OK_SB =
        addPictureButton(QStringLiteral("OK_SB"), QStringLiteral(":/pictures/tick.xpm"), 264, top);
    connectGuarded(m_errors, Cancel_SB, &QToolButton::clicked, this, [this] { Cancel_SBClick(); });
    connectGuarded(m_errors, OK_SB, &QToolButton::clicked, this, [this] { OK_SBClick(); });
    // The keys go to the control with the focus, or to the dialog when none has it.
    installEventFilter(this);
    for (QWidget *stop : keyStops())
        stop->installEventFilter(this);
    for (QLineEdit *edit : std::as_const(m_optionEdits))
        edit->installEventFilter(this);
}

void OptionDialog::addHeader(const QString &firstCell) {
    TPanel *header = new TPanel(m_frame);
    header->setObjectName(QStringLiteral("Header_Panel"));
    const QRect inside = m_frame->clientRect();
    header->setGeometry(inside.left(), kHeaderTop, inside.width(), kHeaderHeight);
    header->setBevelInner(TPanel::bvLowered);

    const QRect cells = header->clientRect();
    const int leftWidth = 115;
    const int rightWidth = 53;
    const struct {
        QString caption;
        QRect geometry;
    } layout[] = {
        {firstCell, QRect(cells.left(), cells.top(), leftWidth, cells.height())},
        {tr("Text to Insert"), QRect(cells.left() + leftWidth, cells.top(),
                                     cells.width() - leftWidth - rightWidth, cells.height())},
        {tr("Edit Text"),
         QRect(cells.right() + 1 - rightWidth, cells.top(), rightWidth, cells.height())},
    };
    for (const auto &cell : layout) {
        TPanel *panel = new TPanel(header);
        panel->setGeometry(cell.geometry);
        panel->setCaption(cell.caption);
        panel->setColor(Qt::black);
        panel->setFontColor(Qt::yellow);
    }
}

TPanel *OptionDialog::addRow(int index) {
    TPanel *row = new TPanel(m_frame);
    const QRect inside = m_frame->clientRect();
    row->setGeometry(inside.left(), kHeaderTop + kHeaderHeight + index * kRowHeight, inside.width(),
                     kRowHeight);
    row->setBevelInner(TPanel::bvLowered);
    return row;
}

QToolButton *OptionDialog::addPictureButton(const QString &name, const QString &picture, int left,
                                            int top) {
    auto *button = new QToolButton(m_frame);
    button->setObjectName(name);
    button->setGeometry(left, top, 25, 25);
    button->setAutoRaise(true);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(23, 23));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QCheckBox *OptionDialog::addOptionBox(TPanel *row, const QString &name, const QString &caption) {
    auto *box = new QCheckBox(caption, row);
    box->setObjectName(name);
    box->setGeometry(8, 8, 105, 17);
    box->setFocusPolicy(Qt::NoFocus);
    addOption(box);
    return box;
}

void OptionDialog::addOption(QAbstractButton *option) {
    m_options << option;
}

QLineEdit *OptionDialog::addOptionEdit(TPanel *row, const QString &name, const QString &text) {
    auto *edit = new QLineEdit(text, row);
    edit->setObjectName(name);
    // Every text is taken whole, however long; a line box would cut it at 32767 characters.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setGeometry(116, 6, 121, 22);
    // Not reached by Tab, but a click still puts the caret in it.
    edit->setFocusPolicy(Qt::ClickFocus);
    // A locked text stays readable, greyed on the silver box.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, Look::grey());
    edit->setPalette(palette);
    lock(edit);
    m_optionEdits << edit;
    return edit;
}

QCheckBox *OptionDialog::addEditBox(TPanel *row, const QString &name) {
    auto *box = new QCheckBox(tr("Edit"), row);
    box->setObjectName(name);
    box->setGeometry(244, 8, 37, 17);
    box->setLayoutDirection(Qt::RightToLeft); // caption left of the box
    if (!m_narrowStyle) {
        m_narrowStyle = new NarrowCheckBoxStyle;
        m_narrowStyle->setParent(this);
    }
    box->setStyle(m_narrowStyle);
    box->setFocusPolicy(Qt::NoFocus);
    m_editBoxes << box;
    return box;
}

void OptionDialog::resetEditBoxes() {
    for (QCheckBox *box : std::as_const(m_editBoxes))
        box->setChecked(false);
    for (QLineEdit *edit : std::as_const(m_optionEdits))
        lock(edit);
}

void OptionDialog::setBold(QWidget *widget) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

void OptionDialog::followTick(const QCheckBox *editBox, QLineEdit *optionEdit) {
    const bool unlocked = editBox->isChecked();
    setBaseColour(optionEdit, unlocked ? QColor(Qt::white) : Look::silver());
    optionEdit->setEnabled(unlocked);
}

void OptionDialog::lock(QLineEdit *optionEdit) {
    setBaseColour(optionEdit, Look::silver());
    optionEdit->setEnabled(false);
}

} // namespace velmora
