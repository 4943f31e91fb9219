#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace velmora::testing {

// Answers the desktop's own file dialog, which runs only modally, from the event loop. Questions,
// reports and command dialogs never need this: the window tests answer them through their
// services (TestServices.h), and the boxes' tests open them without a modal loop. look gets the
// next modal window (nullptr when none shows) and records what it sees; it must not check anything
// itself. Whatever look leaves open is closed, so a window that is not as expected never blocks the
// test until its time runs out. Check what look recorded once the call that showed the window has
// returned.
template <class Look> void whenModalShows(Look look) {
    QTimer::singleShot(0, [look]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        look(modal);
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog == modal && dialog->isVisible())
            dialog->reject();
    });
}

} // namespace velmora::testing
