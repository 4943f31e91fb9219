#pragma once

// What the dialog tests share: a stand-in main window with the one line box a dialog writes,
// the user's gestures on the dialog's controls, and a translator that shows which texts are
// translated.

#include "dialogs/OptionDialog.h"
#include "platform/Services.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QWidget>

#include <QScreen>

#include <limits>
#include <memory>

namespace velmora::testing {

// The program's silver, the colour of a locked option text box.
inline const QColor kSilver(192, 192, 192);

struct MainWindowStandIn {
    MainWindowStandIn() {
        window.resize(400, 300);
        target = new QLineEdit(&window);
        target->setObjectName(QStringLiteral("Target"));
        // Like the main window's line boxes, it takes texts of any length.
        target->setMaxLength(std::numeric_limits<int>::max());
        changes = std::make_unique<QSignalSpy>(target, &QLineEdit::textChanged);
        // A failure in a dialog is recorded, not shown in a modal box.
        services.showError = [this](const QString &, const QString &text) { errors << text; };
        window.show();
    }
    // Puts what the dialog composes into the line box, as the main window does; true when
    // connected.
    bool receive(const OptionDialog *dialog) {
        return bool(
            QObject::connect(dialog, &OptionDialog::textComposed, target, &QLineEdit::setText));
    }
    // Every text the line box took, in order.
    QStringList changedTexts() const {
        QStringList texts;
        for (const QList<QVariant> &change : *changes)
            texts << change.at(0).toString();
        return texts;
    }

    QWidget window;
    QLineEdit *target;
    std::unique_ptr<QSignalSpy> changes;
    // What the dialogs are made with, and the error texts they reported.
    Services services;
    QStringList errors;
};

// Clicks a check box or option button on its indicator, whichever side that is on.
inline void clickIndicator(QAbstractButton *button) {
    const int x = button->layoutDirection() == Qt::RightToLeft ? button->width() - 6 : 6;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(x, button->height() / 2));
}

inline void clickButton(QAbstractButton *button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Replaces the text of a line box the way a user does: click in, select all, type.
inline void typeOver(QLineEdit *edit, const QString &text) {
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// How far the middle of the whole window, frame included, lies from the middle of its screen's
// free area, in half pixels, so that a window of odd size can still come out at 0 or 1.
inline QPoint frameOffCentreInHalfPixels(const QWidget *window) {
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    return QPoint(2 * frame.x() + frame.width() - (2 * screen.x() + screen.width()),
                  2 * frame.y() + frame.height() - (2 * screen.y() + screen.height()));
}

inline bool centred(const QPoint &offCentreInHalfPixels) {
    return qAbs(offCentreInHalfPixels.x()) <= 1 && qAbs(offCentreInHalfPixels.y()) <= 1;
}

// A text longer than a line box holds by default (32767 characters).
inline QString longText() {
    QString text;
    for (int i = 0; text.size() < 40000; ++i)
        text += QStringLiteral("%1 ").arg(i);
    return text;
}

inline QColor baseColour(const QLineEdit *edit) {
    return edit->palette().color(QPalette::Base);
}

inline bool isLocked(const QLineEdit *edit) {
    return !edit->isEnabled() && baseColour(edit) == kSilver;
}

inline bool isUnlocked(const QLineEdit *edit) {
    return edit->isEnabled() && baseColour(edit) == QColor(Qt::white);
}

// Translates every text into itself in brackets, so that a test can tell which texts went
// through tr().
class MarkingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *sourceText, const char *, int) const override {
        return QLatin1Char('[') + QString::fromUtf8(sourceText) + QLatin1Char(']');
    }
};

// The texts a user reads on a dialog: its caption and the captions of its panels, buttons and
// labels.
inline QStringList captionsOf(const QWidget *dialog) {
    QStringList texts{dialog->windowTitle()};
    for (const TPanel *panel : dialog->findChildren<TPanel *>())
        texts << panel->caption();
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        texts << button->text();
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    texts.removeAll(QString());
    return texts;
}

// Records the box's colour at the moment its enabled state changes.
class EnabledChangeWatcher : public QObject {
public:
    explicit EnabledChangeWatcher(QLineEdit *edit) : m_edit(edit) {
        edit->installEventFilter(this);
    }
    QList<QColor> coloursSeen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_edit && event->type() == QEvent::EnabledChange)
            coloursSeen << baseColour(m_edit);
        return false;
    }

private:
    QLineEdit *m_edit;
};

} // namespace velmora::testing
