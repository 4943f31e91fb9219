// What a new release works out: the date in the line's format, the installer's size in the
// line's unit, and the lines that still name the version before.
#include "model/Release.h"

#include <QMap>
#include <QtTest>

using namespace velmora;

// Each slot checks one function of Release against a table of rows. The release date is the same
// for each dateText row, so only the old text and the locale decide the outcome.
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

// The author's own format is kept; where day and month cannot be told apart, the locale's order
// is taken and said.
void TestRelease::dateText_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("order"); // the order said, where the line left it open
    const QString us = QStringLiteral("en_US");
    const QString uk = QStringLiteral("en_GB");
    QTest::newRow("yyyy-mm-dd") << "2023-11-30" << us << "2024-03-05" << "";
    QTest::newRow("dd.mm.yyyy") << "30.11.2023" << us << "05.03.2024" << "";
    QTest::newRow("mm/dd/yyyy") << "11/30/2023" << us << "03/05/2024" << "";
    // 13 cannot be a month, so the old text itself shows that the day comes first, and that wins
    // over the month-first order of en_US.
    QTest::newRow("dd/mm/yyyy, the day above 12") << "13/02/2023" << us << "05/03/2024" << "";
    QTest::newRow("dd-mm-yyyy, the day above 12") << "13-02-2023" << us << "05-03-2024" << "";
    // 02/10 is a date either way round. The locale decides, so 5 March becomes 03/05/2024, and the
    // order taken is handed back. The same text with en_GB gives 05/03/2024.
    QTest::newRow("either, the locale's month first") << "02/10/2023" << us << "03/05/2024"
                                                     << "month/day/year";
    QTest::newRow("either, the locale's day first") << "02/10/2023" << uk << "05/03/2024"
                                                   << "day/month/year";
    // Both readings give 2 February, so no order is reported as open; the new date still needs
    // one, and the locale supplies day before month.
    QTest::newRow("day and month alike") << "02/02/2023" << uk << "05/03/2024" << "";
    QTest::newRow("month name first") << "Feb 10, 2023" << us << "Mar 5, 2024" << "";
    QTest::newRow("long month name first") << "February 10, 2023" << us << "March 5, 2024"
                                           << "";
    QTest::newRow("day first, month name") << "10 February 2023" << us << "5 March 2024" << "";
    QTest::newRow("month name in any case") << "feb 10, 2023" << us << "Mar 5, 2024" << "";
    QTest::newRow("yyyy/m/d") << "2023/2/1" << us << "2024/3/5" << "";
    QTest::newRow("yyyy.mm.dd") << "2023.02.01" << us << "2024.03.05" << "";
    // Both numbers are below 13, yet with dots the day is read first even under en_US, and no
    // order is reported. The new date has no leading zeros because the old one had none.
    QTest::newRow("one-digit day, dotted") << "5.3.2024" << us << "5.3.2024" << "";
    QTest::newRow("blanks around") << " 30.11.2023 " << us << "05.03.2024" << "";
    QTest::newRow("empty") << "" << us << "2024-03-05" << "";
    // From here on the old text cannot be read in full as an existing date, so the year-month-day
    // form is written instead.
    QTest::newRow("words") << "November 2023" << us << "2024-03-05" << "";
    QTest::newRow("two-digit year") << "03/05/24" << us << "2024-03-05" << "";
    QTest::newRow("date and more") << "2023-11-30 (beta)" << us << "2024-03-05" << "";
    QTest::newRow("no such month") << "2023-13-01" << us << "2024-03-05" << "";
    QTest::newRow("no such day") << "31.02.2023" << us << "2024-03-05" << "";
}

void TestRelease::dateText() {
    QFETCH(QString, current);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QFETCH(QString, order);
    QString said;
    // Day 5 and month 3 both have one digit and differ, so the rows reveal a missing zero as well
    // as swapped fields.
    QCOMPARE(Release::dateText(QDate(2024, 3, 5), current, &said, QLocale(locale)), expected);
    QCOMPARE(said, order);
    // What is written reads back as the date it was, in the same locale, where it can be told.
    const std::optional<Release::TypedDate> back = Release::readDate(expected, QLocale(locale));
    QVERIFY(back.has_value());
    // The row with day 13 writes 05/03/2024, which read month first under en_US would be 3 May.
    // For a text open to both readings, only its being readable is checked.
    if (!back->ambiguous)
        QCOMPARE(back->date, QDate(2024, 3, 5));
}

void TestRelease::sizeText_data() {
    // The values need the qint64 casts because Qt Test checks the type of each value against its
    // column, and a plain int does not match.
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    // Only the unit of the old text counts; its number, 98765, is dropped. Bytes are written
    // whole, without decimals.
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
    // Without a blank the unit is not recognised and MB is used: 1024 bytes are about 0.001 MB,
    // which rounds to 0.00.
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
    // One byte short of 1 MB is 0.999999 MB, so rounding must carry from the hundredths into the
    // whole number.
    QTest::newRow("rounds up into the next whole") << qint64(1048575) << "MB"
                                                   << "1.00 MB";
    QTest::newRow("large") << qint64(5) * 1024 * 1048576 + 1 << "MB"
                           << "5120.00 MB";
    // The largest qint64 is one below 2 to the power of 63; divided by 2 to the power of 20 and
    // rounded, it gives 2 to the power of 43, 8796093022208. Multiplying the bytes by 100 in 64
    // bits before dividing would overflow.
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
    // Here 1.0 ends a longer version: a digit and a dot stand before it, so it is not a version of
    // its own.
    QTest::newRow("a later part") << "1.0"
                                  << "1.1"
                                  << "version 2.1.0" << false;
    QTest::newRow("an earlier part") << "1.0"
                                     << "1.1"
                                     << "version 1.0.1" << false;
    QTest::newRow("followed by more digits") << "1.0"
                                             << "1.1"
                                             << "1.05" << false;
    // The first match, inside 11.0, is refused; the search must go on to the one that stands
    // alone.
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
    // A licence's version is the licence's, not the program's.
    QTest::newRow("SPDX licence") << "2.1"
                                  << "3.1"
                                  << "LGPL-2.1+" << false;
    QTest::newRow("SPDX licence, or later") << "2.1"
                                            << "3.1"
                                            << "LGPL-2.1-or-later" << false;
    QTest::newRow("licence with v") << "2.1"
                                    << "3.1"
                                    << "GPL v2.1" << false;
    // The word Version alone does not rule a match out, as the row with version 1.0 at the end
    // shows; it is the licence name in front that does.
    QTest::newRow("licence in words") << "2.0"
                                      << "3.0"
                                      << "Apache License, Version 2.0" << false;
    QTest::newRow("Creative Commons") << "4.0"
                                      << "5.0"
                                      << "CC-BY-SA-4.0" << false;
    // The licence match is passed over on its own and does not hide the later match in
    // tool-2.1.zip.
    QTest::newRow("a file name beside a licence") << "2.1"
                                                  << "3.1"
                                                  << "LGPL-2.1+, tool-2.1.zip" << true;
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
