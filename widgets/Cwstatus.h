#pragma once

#include "platform/KeyState.h"
#include "platform/ProgramBox.h"
#include "widgets/Panel.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QWidget>

#include <functional>

class QTimer;
class QTime;

namespace velmora {

// The row of a status bar: a raised panel with five lowered panels. From the right edge, in the
// order they are created: TimePanel, ScrollPanel, NumPanel, CapsPanel; TextPanel fills what is
// left. A hidden panel takes no room. All of them are filled with the palette's button colour.
class TStatusPanel : public TPanel {
    Q_OBJECT
public:
    explicit TStatusPanel(QWidget *parent = nullptr);

    TPanel *TimePanel;
    TPanel *ScrollPanel;
    TPanel *NumPanel;
    TPanel *CapsPanel;
    TPanel *TextPanel;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TPanel *addPanel(const QString &name, const QString &caption, int width);
    void arrangePanels();
};

// A status bar 25 pixels high: the hint under the mouse, the Caps, Num and Scroll Lock
// indicators and the time of day, refreshed every 250 ms and whenever the hint changes. It aligns
// itself to the bottom of its parent when created: full width of the parent's client area (inside
// a panel's bevels), at its bottom edge, and stays there when the parent is resized.
class TcwStatusBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Visible_Caps READ Visible_Caps WRITE setVisible_Caps)
    Q_PROPERTY(bool Visible_Num READ Visible_Num WRITE setVisible_Num)
    Q_PROPERTY(bool Visible_Scroll READ Visible_Scroll WRITE setVisible_Scroll)
    Q_PROPERTY(bool Visible_Time READ Visible_Time WRITE setVisible_Time)
public:
    enum TAlign { alNone, alBottom };

    explicit TcwStatusBar(QWidget *parent = nullptr);

    TAlign Align() const { return m_align; }
    void setAlign(TAlign align);

    // Index 0 TextPanel, 1 CapsPanel, 2 NumPanel, 3 ScrollPanel, 4 TimePanel. Another index
    // shows the warning "Invalid Index Value" and changes nothing.
    void SetPanelText(int index, const QString &text);
    void RefreshStatus();
    // A message of the program in the text panel ("3 files written.") for a while, or until the
    // next message. It stands in for the hint under the mouse when it is given (the hint of the
    // button that ran the command), and gives way to the hint of any other control the mouse
    // goes to; the empty message ends the one shown.
    void showMessage(const QString &text, int milliseconds = 15000);
    // The same until the next message replaces it.
    void setMessage(const QString &message) { showMessage(message, -1); }
    // A command's report ("Release 2.0: 6 files written: ..."): it stands until the next command
    // starts or the next message replaces it, and no hint under the mouse takes its place. The
    // whole text is the text panel's tooltip, for a report longer than the panel.
    void showReport(const QString &text);
    // A command starts: the report of the one before goes.
    void commandStarted();
    QString message() const;

    // Where the lock indicators come from: the keyboard's own state unless replaced.
    void setLockKeyState(std::function<bool(LockKey)> lockKeyOn);
    // Where the bar's own warnings go (the window's services); the real box by default.
    void setShowReport(std::function<bool(const Report &, QWidget *)> showReport);

    bool Visible_Caps() const;
    void setVisible_Caps(bool visible);
    bool Visible_Num() const;
    void setVisible_Num(bool visible);
    bool Visible_Scroll() const;
    void setVisible_Scroll(bool visible);
    bool Visible_Time() const;
    void setVisible_Time(bool visible);

    // The user's long time format without its time-zone part; hours, minutes and seconds when
    // the system has none.
    static QString longTimeFormat();
    // A time format with its time-zone fields (and the blank that separates them) taken out;
    // quoted literal text is left alone.
    static QString withoutTimeZone(const QString &format);

    TStatusPanel *StatusPanel;
    QTimer *FTimer;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followParent();
    void alignInParent();

    TAlign m_align = alNone;
    QPointer<QWidget> m_followed;
    std::function<bool(LockKey)> m_lockKeyOn = &KeyState::isOn;
    std::function<bool(const Report &, QWidget *)> m_showReport = &ProgramBox::showReport;
    QString m_message;
    QString m_hintAtMessage;
    QDeadlineTimer m_messageUntil;
    bool m_reportStands = false;
};

} // namespace velmora
