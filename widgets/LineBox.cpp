#include "widgets/LineBox.h"

#include "model/LineBreaks.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QValidator>

#include <limits>

namespace velmora {

namespace {

// Every change of the text goes through the validator, setText's too.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override {
        if (input.contains(QLatin1Char('\r')) || input.contains(QLatin1Char('\n'))) {
            pos = int(LineBreaks::asBlanks(input.left(pos)).size());
            input = LineBreaks::asBlanks(input);
        }
        return Acceptable;
    }
};

} // namespace

LineBox::LineBox(QWidget *parent) : QLineEdit(parent) {
    // A line holds text of any length; the box must not cut a loaded text short.
    setMaxLength(std::numeric_limits<int>::max());
    setFrame(true);
    setValidator(new OneLineValidator(this));
}

void LineBox::keyPressEvent(QKeyEvent *event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        event->accept();
        Q_EMIT lineStepRequested(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LineBox::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    // A context menu or another window taking the focus for a while leaves the caret where it
    // was; moving on to another control shows the start of the text.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        setCursorPosition(0);
}

void LineBox::paintEvent(QPaintEvent *event) {
    QLineEdit::paintEvent(event);
    if (!hasFocus())
        return;
    // Black outside, yellow inside: one of the two stands out on grey, teal and white boxes.
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::yellow);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

} // namespace velmora
