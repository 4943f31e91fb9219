#pragma once

#include "platform/ErrorBox.h"
#include "platform/Services.h"
#include "widgets/Panel.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <utility>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QToolButton;

namespace velmora {

// What the two option dialogs share: a fixed-size, modeless window that stays above all
// ordinary windows, a bevelled frame with a black header and row strips, the Edit locks of the
// option text boxes, the tick and cross buttons, and closing that only ever hides. It knows
// nothing of the main window's boxes: it hands out its option texts and announces what OK
// composes.
//
// The keyboard: Tab and Shift+Tab go round the options in screen order and the cross and tick
// buttons after them, Space ticks or picks the option or presses the button that has the focus,
// Enter presses the cross when it has the focus and the tick anywhere else, and Esc is the
// cross. The controls keep the focus policies the mouse relies on (a click on an option or a
// button takes no focus), so the dialog walks its Tab order itself.
class OptionDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog when hidden; when already shown it is only brought to the front.
    void showDialog();

    // The texts of the option text boxes in screen order: what is kept between runs.
    QStringList optionTexts() const;
    // Sets the option text boxes in screen order, shown or not; a box without a text in the
    // list keeps its own.
    void setOptionTexts(const QStringList &texts);

    void setVisible(bool visible) override;

    // Every close request ends here: the close is refused and the dialog hidden instead.
    virtual void FormCloseQuery(bool &canClose);
    void Cancel_SBClick();
    // OK composes the dialog's line and announces it (textComposed), then hides the dialog.
    virtual void OK_SBClick() = 0;
    // A reject from code is a close request like any other.
    void reject() override;

    static constexpr int kHeaderTop = 2;
    static constexpr int kHeaderHeight = 19;
    static constexpr int kRowHeight = 35;

    // The cross and tick buttons at the bottom right.
    QToolButton *Cancel_SB = nullptr;
    QToolButton *OK_SB = nullptr;

Q_SIGNALS:
    // OK writes the main window's line in steps: first the empty text, then the text after each
    // piece is added; the last one is the composed text. A receiver that sets its line box to
    // each one gives the box every change the composition makes.
    void textComposed(const QString &text);

protected:
    OptionDialog(QWidget *mainWindow, const Services &services, const QString &caption,
                 int clientWidth, int clientHeight);

    // Where this dialog's failures go.
    const ErrorReport &errors() const { return m_errors; }

    // Runs each time the dialog goes from hidden to shown.
    virtual void FormShow() = 0;

    void addHeader(const QString &firstCell);
    // Row strip number `index` (from 0) below the header.
    TPanel *addRow(int index);
    // The cross (Cancel) and tick (OK) buttons, their top edge at top. Added last, after every
    // row: from then on the dialog answers Tab and Enter.
    void addButtons(int top);
    QCheckBox *addOptionBox(TPanel *row, const QString &name, const QString &caption);
    // An option reached by Tab; options are added in screen order.
    void addOption(QAbstractButton *option);
    // Option text boxes are added in screen order.
    QLineEdit *addOptionEdit(TPanel *row, const QString &name, const QString &text);
    // Edit boxes are added in screen order.
    QCheckBox *addEditBox(TPanel *row, const QString &name);
    // Unticks every Edit box and locks every option text box: how each showing starts.
    void resetEditBoxes();
    static void setBold(QWidget *widget);

    // An option text box follows its Edit box: white and enabled when ticked, silver and
    // disabled when not. The colour changes before the enabled state.
    static void followTick(const QCheckBox *editBox, QLineEdit *optionEdit);
    static void lock(QLineEdit *optionEdit);

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    TPanel *m_frame = nullptr;

private:
    // Puts the whole window, frame included, in the middle of the screen, with the frame size
    // given (the window's own frame is not known before the window system has framed it).
    void centreOnScreen(QSize frameExtra);
    QSize knownFrameExtra() const;

    ErrorReport m_errors;
    // The Edit boxes' style, shared by the dialog's boxes and owned by the dialog.
    QStyle *m_narrowStyle = nullptr;
    QToolButton *addPictureButton(const QString &name, const QString &picture, int left, int top);

    void focusFirstOption();
    // Tab order: the options, then the cross and the tick.
    QList<QAbstractButton *> keyStops() const;
    // Moves the focus to the next (or previous) stop after the widget, in screen order.
    void moveFocusFrom(QWidget *from, bool forward);
    // The place of a widget in screen order: its row (the buttons come after the last row), then
    // its left edge.
    std::pair<int, int> screenPlace(const QWidget *widget) const;

    QList<QAbstractButton *> m_options;
    QList<QLineEdit *> m_optionEdits;
    QList<QCheckBox *> m_editBoxes;
    bool m_placed = false;
    // Set from the first showing until the window system has told the real frame.
    bool m_awaitingFrame = false;
    QSize m_assumedFrameExtra;
};

} // namespace velmora
