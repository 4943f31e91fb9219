// What each thing that happens to a form changes of its status: when the grid must be brought up
// to date, when replacing the form asks first, and when the autosave may write.
#include "model/FormStatus.h"

#include <QtTest>

using namespace velmora;

namespace {

// Runs the events, one letter each, on a fresh status: s started, c changed, l box left changed,
// r replaced (New File, Open Last File), o opened, v saved, e exported.
FormStatus after(const QString &events) {
    FormStatus status;
    for (QChar event : events) {
        switch (event.unicode()) {
        case 's':
            status.started();
            break;
        case 'c':
            status.changed();
            break;
        case 'l':
            status.boxLeftChanged();
            break;
        case 'r':
            status.replaced();
            break;
        case 'o':
            status.opened();
            break;
        case 'v':
            status.saved();
            break;
        case 'e':
            status.exported();
            break;
        default:
            qFatal("unknown event");
        }
    }
    return status;
}

} // namespace

class TestFormStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsTheForm_data() {
        QTest::addColumn<QString>("events");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("hasWork");
        QTest::newRow("just started") << QStringLiteral("s") << false << false << false;
        QTest::newRow("typed") << QStringLiteral("sc") << true << true << true;
        QTest::newRow("box left changed: the grid is behind, nothing more")
            << QStringLiteral("sl") << true << false << false;
        QTest::newRow("typed, then saved: work stays for the autosave")
            << QStringLiteral("scv") << false << false << true;
        QTest::newRow("typed, then exported: still unsaved")
            << QStringLiteral("sce") << false << true << true;
        QTest::newRow("opened: work, nothing unsaved, grid as the boxes")
            << QStringLiteral("so") << false << false << true;
        QTest::newRow("typed, then opened") << QStringLiteral("sco") << false << false << true;
        QTest::newRow("made new: work, nothing unsaved")
            << QStringLiteral("sr") << false << false << true;
        QTest::newRow("typed, then made new: the grid is still behind")
            << QStringLiteral("scr") << true << false << true;
        QTest::newRow("made new, then typed") << QStringLiteral("src") << true << true << true;
        QTest::newRow("saved without changes") << QStringLiteral("sv") << false << false << false;
        QTest::newRow("started again forgets everything")
            << QStringLiteral("scs") << false << false << false;
    }
    void followsTheForm() {
        QFETCH(QString, events);
        QFETCH(bool, modified);
        QFETCH(bool, unsaved);
        QFETCH(bool, hasWork);
        const FormStatus status = after(events);
        QCOMPARE(status.modified(), modified);
        QCOMPARE(status.unsaved(), unsaved);
        QCOMPARE(status.hasWork(), hasWork);
    }
};

QTEST_GUILESS_MAIN(TestFormStatus)
#include "tst_model_formstatus.moc"
