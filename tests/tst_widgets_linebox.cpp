// The one-line box of a form line: one line of any length, the start of its text shown again
// when the focus moves on, and Up and Down handed to the window.
#include "widgets/LineBox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace velmora;

namespace {

const QString LongText = QStringLiteral("AppRequirements=Linux with a desktop, 64 MB of memory;");

// Two narrow boxes in a window, as the before boxes of two lines.
struct TwoBoxes {
    QWidget window;
    LineBox *first = new LineBox(&window);
    LineBox *second = new LineBox(&window);

    TwoBoxes() {
        auto *layout = new QVBoxLayout(&window);
        for (LineBox *box : {first, second}) {
            box->setFixedWidth(89);
            layout->addWidget(box);
        }
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

class TestLineBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedAndPastedLineBreaksBecomeBlanks() {
        TwoBoxes boxes;
        boxes.first->setFocus();
        QTest::keyClicks(boxes.first, QStringLiteral("a"));
        boxes.first->insert(QStringLiteral("b\r\nc\nd"));
        QCOMPARE(boxes.first->text(), QStringLiteral("ab c d"));
        // A text set by the program is not cut short, however long.
        const QString loaded = QString(40000, QLatin1Char('z'));
        boxes.second->setText(loaded);
        QCOMPARE(boxes.second->text(), loaded);
    }

    // Moving on to another control shows the start of the text; a menu or another window taking
    // the focus for a while leaves the caret where it was.
    void leavingShowsTheStartOfTheText_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("start");
        QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
        QTest::newRow("mouse") << int(Qt::MouseFocusReason) << true;
        QTest::newRow("other") << int(Qt::OtherFocusReason) << true;
        QTest::newRow("context menu") << int(Qt::PopupFocusReason) << false;
        QTest::newRow("another window") << int(Qt::ActiveWindowFocusReason) << false;
    }
    void leavingShowsTheStartOfTheText() {
        QFETCH(int, reason);
        QFETCH(bool, start);
        TwoBoxes boxes;
        boxes.first->setFocus();
        QTest::keyClicks(boxes.first, LongText);
        QCOMPARE(boxes.first->cursorPosition(), LongText.size());
        // Typed to its end, the narrow box shows the end of its text.
        const QImage typed = boxes.first->grab().toImage();

        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) {
            QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
            QApplication::sendEvent(boxes.first, &out);
        } else {
            boxes.second->setFocus(Qt::FocusReason(reason));
            QVERIFY(!boxes.first->hasFocus());
        }
        QCOMPARE(boxes.first->cursorPosition(), start ? 0 : int(LongText.size()));
        if (!start)
            return;
        // It now looks as a box given the text by the program and never entered.
        boxes.second->setText(LongText);
        boxes.second->setCursorPosition(0);
        boxes.second->clearFocus();
        const QImage left = boxes.first->grab().toImage();
        QCOMPARE(left, boxes.second->grab().toImage());
        QVERIFY(left != typed);
    }

    void upAndDownAskForTheLineBeside_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier) << QList<int>{-1};
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << QList<int>{1};
        QTest::newRow("keypad Down")
            << int(Qt::Key_Down) << int(Qt::KeypadModifier) << QList<int>{1};
        QTest::newRow("Shift+Up") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << QList<int>{};
        QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << QList<int>{};
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << QList<int>{};
        QTest::newRow("Left") << int(Qt::Key_Left) << int(Qt::NoModifier) << QList<int>{};
    }
    void upAndDownAskForTheLineBeside() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QList<int>, steps);
        TwoBoxes boxes;
        boxes.first->setFocus();
        boxes.first->setText(QStringLiteral("abc"));
        boxes.first->setCursorPosition(2);
        QSignalSpy spy(boxes.first, &LineBox::lineStepRequested);
        QTest::keyClick(boxes.first, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QList<int> emitted;
        for (const QList<QVariant> &arguments : spy)
            emitted << arguments.at(0).toInt();
        QCOMPARE(emitted, steps);
        // The text is never changed by these keys.
        QCOMPARE(boxes.first->text(), QStringLiteral("abc"));
    }

    // The box with the focus is framed; the others look as they always did.
    void focusedBoxIsFramed() {
        TwoBoxes boxes;
        for (LineBox *box : {boxes.first, boxes.second}) {
            QPalette colours = box->palette();
            colours.setColor(QPalette::Base, QColor(128, 128, 128));
            colours.setColor(QPalette::Text, Qt::white);
            box->setPalette(colours);
            box->setText(QStringLiteral("Company="));
        }
        boxes.first->setFocus();
        boxes.first->setCursorPosition(0);
        boxes.first->deselect();
        boxes.second->setCursorPosition(0);
        const QImage focused = boxes.first->grab().toImage();
        const QImage unfocused = boxes.second->grab().toImage();
        QVERIFY(focused != unfocused);
        // Right of the text, away from the frame.
        const QPoint inside(unfocused.width() - 8, unfocused.height() / 2);
        QCOMPARE(unfocused.pixelColor(inside), QColor(128, 128, 128));
        QCOMPARE(focused.pixelColor(inside), QColor(128, 128, 128));
    }
};

QTEST_MAIN(TestLineBox)
#include "tst_widgets_linebox.moc"
