#pragma once

#include <QLineEdit>

namespace velmora {

// The one-line box of a form line (its category, before, text or after box).
// - It holds one line: each line break of a typed, pasted, dropped or set text becomes one blank.
// - It holds a text of any length, so a loaded text is never cut short.
// - When the focus moves on to another control, it shows the start of its text again, so a
//   narrow box never stays scrolled into the middle of a long text.
// - The box with the focus has a frame that shows on every colour the boxes come in.
// - Up and Down ask for the same box of the line above or below (lineStepRequested); the window
//   knows which box that is.
class LineBox : public QLineEdit {
    Q_OBJECT

public:
    explicit LineBox(QWidget *parent = nullptr);

Q_SIGNALS:
    // Up (-1) or Down (+1) without a modifier was pressed.
    void lineStepRequested(int step);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velmora
