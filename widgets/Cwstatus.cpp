/*
 * Shows a hint or program message, three lock indicators and the time in a row of panels at the
 * bottom of a parent widget. A 250 ms timer, the hint handler and each new message lead to
 * RefreshStatus, which works out all five texts and passes them to SetPanelText. Messages and
 * reports share one text and one deadline; a flag tells a standing report from a plain message.
 * Event filters keep the bar at its parent's bottom edge and close up the row when a panel is
 * shown or hidden.
 */
#include "widgets/Cwstatus.h"

#include "platform/Application.h"
#include "platform/KeyState.h"
#include "platform/ProgramBox.h"

#include <QEvent>
#include <QLocale>
#include <QPointer>
#include <QTime>
#include <QTimer>

namespace velmora {

TStatusPanel::TStatusPanel(QWidget *parent) : TPanel(parent) {
    setObjectName(QStringLiteral("StatusPanel"));
    setColorFromPalette(true);
    TimePanel = addPanel(QStringLiteral("TimePanel"), QStringLiteral("Time"), 70);
    ScrollPanel = addPanel(QStringLiteral("ScrollPanel"), QStringLiteral("Scroll"), 40);
    NumPanel = addPanel(QStringLiteral("NumPanel"), QStringLiteral("Num"), 40);
    CapsPanel = addPanel(QStringLiteral("CapsPanel"), QStringLiteral("Caps"), 40);
    TextPanel = addPanel(QStringLiteral("TextPanel"), QStringLiteral("Status Panel"), 0);
}

TPanel *TStatusPanel::addPanel(const QString &name, const QString &caption, int width) {
    auto *panel = new TPanel(this);
    panel->setObjectName(name);
    // Width 0 marks the text panel, whose width arrangePanels works out from what the others
    // leave.
    if (width > 0)
        panel->resize(width, panel->height());
    panel->setBevelOuter(bvLowered);
    panel->setBevelInner(bvLowered);
    panel->setColorFromPalette(true);
    panel->setCaption(caption);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Showing or hiding a panel closes up the row.
    panel->installEventFilter(this);
    return panel;
}

void TStatusPanel::arrangePanels() {
    const QRect area = clientRect();
    // QRect's right() is the last pixel inside, hence the + 1. In a row 300 wide with a bevel of
    // 1, right starts at 299; the panels land at 229, 189, 149 and 109, and the text panel gets
    // the 108 pixels from 1.
    int right = area.right() + 1;
    for (TPanel *panel : {TimePanel, ScrollPanel, NumPanel, CapsPanel}) {
        if (panel->isHidden())
            continue;
        right -= panel->width();
        panel->setGeometry(right, area.top(), panel->width(), area.height());
    }
    TextPanel->setGeometry(area.left(), area.top(), qMax(0, right - area.left()), area.height());
}

void TStatusPanel::resizeEvent(QResizeEvent *event) {
    TPanel::resizeEvent(event);
    arrangePanels();
}

bool TStatusPanel::eventFilter(QObject *watched, QEvent *event) {
    // Qt sends these two when a child itself is shown or hidden, even while the parent is not on
    // screen.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        arrangePanels();
    return TPanel::eventFilter(watched, event);
}

TcwStatusBar::TcwStatusBar(QWidget *parent) : QWidget(parent) {
    // Created before the bar is resized or aligned, because resizeEvent uses it.
    StatusPanel = new TStatusPanel(this);
    StatusPanel->setGeometry(rect());
    // The height must be set before setAlign, which keeps it and changes only position and width.
    resize(width(), 25);
    setAlign(alBottom);

    FTimer = new QTimer(this);
    FTimer->setObjectName(QStringLiteral("FTimer"));
    connect(FTimer, &QTimer::timeout, this, &TcwStatusBar::RefreshStatus);
    FTimer->start(250);

    // A bar destroyed while it still holds the hint handler must not be called.
    Application::setOnHint([bar = QPointer<TcwStatusBar>(this)] {
        if (bar)
            bar->RefreshStatus();
    });
    RefreshStatus();
}

void TcwStatusBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    StatusPanel->setGeometry(rect());
}

void TcwStatusBar::setAlign(TAlign align) {
    m_align = align;
    followParent();
    alignInParent();
}

// Watches the parent's size while aligned, and only then.
void TcwStatusBar::followParent() {
    QWidget *wanted = m_align == alNone ? nullptr : parentWidget();
    if (wanted == m_followed)
        return;
    // The pointer clears itself when the old parent is destroyed, so no filter is removed from a
    // dead widget.
    if (m_followed)
        m_followed->removeEventFilter(this);
    m_followed = wanted;
    if (m_followed)
        m_followed->installEventFilter(this);
}

void TcwStatusBar::alignInParent() {
    QWidget *parent = parentWidget();
    if (m_align != alBottom || !parent)
        return;
    const auto *panel = qobject_cast<const TPanel *>(parent);
    const QRect area = panel ? panel->clientRect() : parent->rect();
    // In a plain parent 400 by 300 the bar goes to y = 299 + 1 - 25 = 275, at full width.
    setGeometry(area.left(), area.bottom() + 1 - height(), area.width(), height());
}

bool TcwStatusBar::event(QEvent *event) {
    // The filter has to move to the new parent first, or later resizes of it would go unnoticed.
    if (event->type() == QEvent::ParentChange) {
        followParent();
        alignInParent();
    }
    return QWidget::event(event);
}

bool TcwStatusBar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_followed && event->type() == QEvent::Resize)
        alignInParent();
    return QWidget::eventFilter(watched, event);
}

void TcwStatusBar::SetPanelText(int index, const QString &text) {
    TPanel *panels[] = {StatusPanel->TextPanel, StatusPanel->CapsPanel, StatusPanel->NumPanel,
                        StatusPanel->ScrollPanel, StatusPanel->TimePanel};
    if (index < 0 || index > 4) {
        Report warning;
        warning.icon = QMessageBox::Warning;
        warning.caption = QStringLiteral("Warning");
        warning.text = QStringLiteral("Invalid Index Value");
        m_showReport(warning, this);
        return;
    }
    // setCaption repaints even for an equal text, and this runs for five panels four times a
    // second.
    if (panels[index]->caption() != text)
        panels[index]->setCaption(text);
}

void TcwStatusBar::RefreshStatus() {
    const auto lock = [this](LockKey key, const char *text) {
        return m_lockKeyOn(key) ? QString::fromLatin1(text) : QString();
    };
    const QString hint = Application::hint();
    const QString shown = message();
    // A plain message yields only to a hint that is not empty and differs from the one at its
    // start. Given over "Save", it stays while the hint is "Save", yields to "Open", and returns
    // if the hint empties before the deadline. A report yields to none.
    const bool hintWins =
        shown.isEmpty() || (!m_reportStands && !hint.isEmpty() && hint != m_hintAtMessage);
    SetPanelText(0, QLatin1Char(' ') + (hintWins ? hint : shown));
    SetPanelText(1, lock(LockKey::CapsLock, " CAPS"));
    SetPanelText(2, lock(LockKey::NumLock, " NUM"));
    SetPanelText(3, lock(LockKey::ScrollLock, " SCRL"));
    SetPanelText(4, QLatin1Char(' ') +
                        QLocale::system().toString(QTime::currentTime(), longTimeFormat()));
}

void TcwStatusBar::showReport(const QString &text) {
    setMessage(text);
    // Flag and tooltip are set after setMessage, which clears those of an earlier report. The
    // second refresh is needed because the first ran with the flag still off.
    m_reportStands = !text.isEmpty();
    StatusPanel->TextPanel->setToolTip(text);
    RefreshStatus();
}

void TcwStatusBar::commandStarted() {
    // Only a report is ended here; a plain message keeps its remaining time.
    if (m_reportStands)
        showMessage(QString(), -1);
}

void TcwStatusBar::showMessage(const QString &text, int milliseconds) {
    if (m_reportStands) {
        m_reportStands = false;
        StatusPanel->TextPanel->setToolTip(QString());
    }
    m_message = text;
    m_hintAtMessage = Application::hint();
    // A negative time never expires; 0 expires at once.
    m_messageUntil = milliseconds < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                      : QDeadlineTimer(milliseconds);
    RefreshStatus();
}

QString TcwStatusBar::message() const {
    // An expired text is not erased, only no longer returned, so it leaves the panel at the next
    // refresh.
    return m_messageUntil.hasExpired() ? QString() : m_message;
}

void TcwStatusBar::setShowReport(std::function<bool(const Report &, QWidget *)> showReport) {
    m_showReport = std::move(showReport);
}

void TcwStatusBar::setLockKeyState(std::function<bool(LockKey)> lockKeyOn) {
    // Needs a callable function, as the refresh calls it straight away.
    m_lockKeyOn = std::move(lockKeyOn);
    RefreshStatus();
}

bool TcwStatusBar::Visible_Caps() const {
    // isHidden rather than isVisible: a panel that was not hidden itself still counts as shown
    // while the window is not on screen.
    return !StatusPanel->CapsPanel->isHidden();
}
void TcwStatusBar::setVisible_Caps(bool visible) {
    // The row's event filter sees the change and rearranges the panels, so no call is needed here.
    StatusPanel->CapsPanel->setVisible(visible);
}
bool TcwStatusBar::Visible_Num() const {
    return !StatusPanel->NumPanel->isHidden();
}
void TcwStatusBar::setVisible_Num(bool visible) {
    StatusPanel->NumPanel->setVisible(visible);
}
bool TcwStatusBar::Visible_Scroll() const {
    return !StatusPanel->ScrollPanel->isHidden();
}
void TcwStatusBar::setVisible_Scroll(bool visible) {
    StatusPanel->ScrollPanel->setVisible(visible);
}
bool TcwStatusBar::Visible_Time() const {
    return !StatusPanel->TimePanel->isHidden();
}
void TcwStatusBar::setVisible_Time(bool visible) {
    StatusPanel->TimePanel->setVisible(visible);
}

QString TcwStatusBar::longTimeFormat() {
    const QString format = withoutTimeZone(QLocale::system().timeFormat(QLocale::LongFormat));
    // Also covers a format that held nothing but a time zone.
    return format.isEmpty() ? QStringLiteral("HH:mm:ss") : format;
}

// "HH:mm:ss t" loses the blank before the zone and gives "HH:mm:ss"; "t HH:mm" has none before it,
// so the blank after it is skipped, giving "HH:mm".
QString TcwStatusBar::withoutTimeZone(const QString &format) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // A doubled quote, which stands for a literal one, flips this twice and leaves the
            // state as it was.
            quoted = !quoted;
            result += c;
        } else if (!quoted && c == QLatin1Char('t')) {
            // The zone field with the blank before it, or after it when it comes first.
            while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t'))
                ++i;
            if (result.endsWith(QLatin1Char(' ')))
                result.chop(1);
            else if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char(' '))
                ++i;
        } else {
            result += c;
        }
    }
    return result.trimmed();
}

} // namespace velmora
