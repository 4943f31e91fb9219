// What a new release works out: the date in the line's format, the installer's size in the
// line's unit, and the lines that still name the version before.
#include "model/Release.h"

#include <QMap>
#include <QtTest>

using namespace velmora;

class TestRelease : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dateText_data();
    void dateText();
    void sizeText_data();
    void sizeText();
    void linesHoldingVersion_data();
    void linesHoldingVersion();
};

void TestRelease::dateText_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    QTest::newRow("yyyy-mm-dd") << "2023-11-30"
                                << "2024-03-05";
    QTest::newRow("dd.mm.yyyy") << "30.11.2023"
                                << "05.03.2024";
    QTest::newRow("mm/dd/yyyy") << "11/30/2023"
                                << "03/05/2024";
    QTest::newRow("blanks around") << " 30.11.2023 "
                                   << "05.03.2024";
    QTest::newRow("empty") << ""
                           << "2024-03-05";
    QTest::newRow("words") << "November 2023"
                           << "2024-03-05";
    QTest::newRow("one-digit day") << "5.3.2024"
                                   << "2024-03-05";
    QTest::newRow("two-digit year") << "03/05/24"
                                    << "2024-03-05";
    QTest::newRow("date and more") << "2023-11-30 (beta)"
                                   << "2024-03-05";
}

void TestRelease::dateText() {
    QFETCH(QString, current);
    QFETCH(QString, expected);
    QCOMPARE(Release::dateText(QDate(2024, 3, 5), current), expected);
}

void TestRelease::sizeText_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bytes") << qint64(123456) << "98765 bytes"
                           << "123456 bytes";
    QTest::newRow("Bytes, any case") << qint64(7) << "1 Bytes"
                                     << "7 bytes";
    QTest::newRow("KB") << qint64(1536) << "1.00 KB"
                        << "1.50 KB";
    QTest::newRow("kb, any case") << qint64(1024) << "3 kb"
                                  << "1.00 KB";
    QTest::newRow("MB") << qint64(3 * 1048576) << "2.1 MB"
                        << "3.00 MB";
    QTest::newRow("nothing") << qint64(1048576) << ""
                             << "1.00 MB";
    QTest::newRow("anything else") << qint64(1048576) << "about 2 GB"
                                   << "1.00 MB";
    QTest::newRow("unit glued to the number") << qint64(1024) << "2KB"
                                              << "0.00 MB";
    QTest::newRow("zero") << qint64(0) << "KB"
                          << "0.00 KB";
    QTest::newRow("negative reads as zero") << qint64(-5) << "bytes"
                                            << "0 bytes";
    // 0.005 KB is 5.12 bytes: 5 bytes are 0.0048828 KB, 6 bytes 0.0058594 KB.
    QTest::newRow("just below a half") << qint64(5) << "KB"
                                       << "0.00 KB";
    QTest::newRow("just above a half") << qint64(6) << "KB"
                                       << "0.01 KB";
    // 1.125 KB = 1152 bytes, exactly half a hundredth: rounded up.
    QTest::newRow("exactly a half, KB") << qint64(1152) << "KB"
                                        << "1.13 KB";
    // 2.345 MB is not a whole number of bytes; 2.375 MB = 2490368 bytes exactly, .5 of .01 up.
    QTest::newRow("exactly a half, MB") << qint64(2490368) << "MB"
                                        << "2.38 MB";
    QTest::newRow("rounds up into the next whole") << qint64(1048575) << "MB"
                                                   << "1.00 MB";
    QTest::newRow("large") << qint64(5) * 1024 * 1048576 + 1 << "MB"
                           << "5120.00 MB";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "MB"
                             << "8796093022208.00 MB";
}

void TestRelease::sizeText() {
    QFETCH(qint64, bytes);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    QCOMPARE(Release::sizeText(bytes, current), expected);
}

void TestRelease::linesHoldingVersion_data() {
    QTest::addColumn<QString>("oldVersion");
    QTest::addColumn<QString>("newVersion");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("holds");
    QTest::newRow("download address") << "1.0"
                                      << "1.1"
                                      << "https://x.org/app-1.0.zip" << true;
    QTest::newRow("at the start") << "1.0"
                                  << "1.1"
                                  << "1.0 released" << true;
    QTest::newRow("at the end") << "1.0"
                                << "1.1"
                                << "version 1.0" << true;
    QTest::newRow("v before") << "1.0"
                              << "1.1"
                              << "app-v1.0-setup.exe" << true;
    QTest::newRow("inside a longer number") << "1.0"
                                            << "1.1"
                                            << "version 11.0" << false;
    QTest::newRow("a later part") << "1.0"
                                  << "1.1"
                                  << "version 2.1.0" << false;
    QTest::newRow("an earlier part") << "1.0"
                                     << "1.1"
                                     << "version 1.0.1" << false;
    QTest::newRow("followed by more digits") << "1.0"
                                             << "1.1"
                                             << "1.05" << false;
    QTest::newRow("second match stands alone") << "1.0"
                                               << "1.1"
                                               << "11.0 and 1.0" << true;
    QTest::newRow("sentence end") << "1.0"
                                  << "1.1"
                                  << "Now 1.0." << true;
    QTest::newRow("new version") << "1.0"
                                 << "1.1"
                                 << "app-1.1.zip" << false;
    QTest::newRow("unchanged version") << "1.0"
                                       << "1.0"
                                       << "app-1.0.zip" << false;
    QTest::newRow("no old version") << ""
                                    << "1.1"
                                    << "app-1.0.zip" << false;
    QTest::newRow("not a number") << "beta"
                                  << "rc1"
                                  << "app-beta.zip" << true;
}

void TestRelease::linesHoldingVersion() {
    QFETCH(QString, oldVersion);
    QFETCH(QString, newVersion);
    QFETCH(QString, text);
    QFETCH(bool, holds);
    // The version line itself never counts; it is the one that changed.
    const QMap<int, QString> lines{{26, oldVersion}, {37, text}, {52, text}};
    const auto lineText = [&lines](int key) { return lines.value(key); };
    QCOMPARE(Release::linesHoldingVersion(lineText, oldVersion, newVersion),
             holds ? (QList<int>{37, 52}) : QList<int>{});
}

QTEST_GUILESS_MAIN(TestRelease)
#include "tst_model_release.moc"
