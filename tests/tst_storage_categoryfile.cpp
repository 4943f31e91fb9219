#include "storage/CategoryFile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

namespace {

QStringList padded(QStringList texts) {
    while (texts.size() < CategoryFile::Count)
        texts << QString();
    return texts;
}

} // namespace

class TestCategoryFile : public QObject {
    Q_OBJECT

private slots:
    void reads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("three lines")
            << QByteArray("one\r\ntwo\r\nthree\r\n") << QStringList{"one", "two", "three"};
        QTest::newRow("LF only") << QByteArray("a\nb\nc\n") << QStringList{"a\nb\nc\n"};
        QTest::newRow("CR only, no end") << QByteArray("a\rb") << QStringList{"a", "b"};
        QTest::newRow("LF after a line end")
            << QByteArray("a\r\n\nb\r\n") << QStringList{"a", "\nb"};
        QTest::newRow("Ctrl-Z ends the file")
            << QByteArray("a\r\nb\x1A\r\nc\r\n") << QStringList{"a", "b"};
        QTest::newRow("empty lines") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("Windows-1252")
            << QByteArray("Caf\xe9\r\n") << QStringList{QString::fromUtf8("Café")};
        QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9\r\n")
                               << QStringList{QString::fromUtf8("Café")};
        QByteArray many;
        QStringList first24;
        for (int i = 1; i <= 30; ++i) {
            many += QByteArray::number(i) + "\r\n";
            if (i <= 24)
                first24 << QString::number(i);
        }
        QTest::newRow("lines after 24 not read") << many << first24;
    }
    void reads() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, texts);
        QCOMPARE(CategoryFile::read(bytes), padded(texts));
    }

    void writesEveryLineWithCrLf() {
        QStringList texts = padded({"???", "Größe", "", "a,\"b\""});
        QByteArray expected = "???\r\nGr\xc3\xb6\xc3\x9f"
                              "e\r\n\r\na,\"b\"\r\n";
        for (int i = 4; i < 24; ++i)
            expected += "\r\n";
        QCOMPARE(CategoryFile::write(texts), expected);
        QCOMPARE(CategoryFile::write({"only"}).count("\r\n"), 24);
    }

    void savesAndLoads() {
        QTemporaryDir dir;
        QStringList texts;
        for (int i = 0; i < 24; ++i)
            texts << QStringLiteral("Category %1 ä").arg(i);
        const QString name = dir.filePath("form.col");
        CategoryFile::save(name, texts);
        QCOMPARE(CategoryFile::load(name), texts);
    }

    void missingOrUnreadableLoadsEmpty() {
        QTemporaryDir dir;
        QCOMPARE(CategoryFile::load(dir.filePath("none.col")), padded({}));
        QCOMPARE(CategoryFile::load(dir.path()), padded({}));
    }

    void failedSaveReportsNothing() {
        QTemporaryDir dir;
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        CategoryFile::save(dir.filePath("plain/form.col"), padded({"x"})); // must not raise
        QVERIFY(!QFile::exists(dir.filePath("plain/form.col")));
    }
};

QTEST_GUILESS_MAIN(TestCategoryFile)
#include "tst_storage_categoryfile.moc"
