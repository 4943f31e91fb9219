#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// A user's keys in a dialog test: a key pressed where the focus is, and Tab until the focus
// reaches a widget.
namespace KeyboardSteps {

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Tabs on from where the focus is until it reaches the widget; false when it never does.
inline bool tabTo(QWidget *widget) {
    for (int i = 0; i < 20 && QApplication::focusWidget() != widget; ++i)
        press(Qt::Key_Tab);
    return QApplication::focusWidget() == widget;
}

} // namespace KeyboardSteps
