// What was last read or written of a file against the file as it is now: other bytes are a
// change whatever the file's time says, the same bytes written again are none.
#include "storage/FileStamp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/TestFiles.h"

#include <cstdio>

#include <sys/stat.h>

using namespace velmora;
using velmora::testing::putFile;

Q_DECLARE_METATYPE(FileStamp::Change)

class TestFileStamp : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Each change is made at once after the stamp, inside the file time's resolution.
    void comparesWhatIsOnDisk_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<FileStamp::Change>("expected");
        QTest::newRow("nothing") << QStringLiteral("nothing") << FileStamp::Change::None;
        QTest::newRow("the same bytes written again")
            << QStringLiteral("same bytes") << FileStamp::Change::None;
        QTest::newRow("other bytes of the same size")
            << QStringLiteral("same size") << FileStamp::Change::Changed;
        QTest::newRow("another size") << QStringLiteral("longer") << FileStamp::Change::Changed;
        QTest::newRow("replaced by a rename, other bytes")
            << QStringLiteral("rename") << FileStamp::Change::Changed;
        QTest::newRow("replaced by a rename, the same bytes")
            << QStringLiteral("rename same") << FileStamp::Change::None;
        QTest::newRow("removed") << QStringLiteral("removed") << FileStamp::Change::Removed;
    }
    void comparesWhatIsOnDisk() {
        QFETCH(QString, change);
        QFETCH(FileStamp::Change, expected);
        const QString name = path(QStringLiteral("facts.frm"));
        QVERIFY(putFile(name, "\"1\",\"Acme\"\r\n"));
        const FileStamp stamp = FileStamp::of(name);
        QVERIFY(stamp.exists());
        const auto renameOver = [&](const QByteArray &bytes) {
            return putFile(name + QStringLiteral(".new"), bytes) &&
                   std::rename(QFile::encodeName(name + QStringLiteral(".new")).constData(),
                               QFile::encodeName(name).constData()) == 0;
        };
        if (change == QLatin1String("same bytes"))
            QVERIFY(putFile(name, "\"1\",\"Acme\"\r\n"));
        else if (change == QLatin1String("same size"))
            QVERIFY(putFile(name, "\"1\",\"Acne\"\r\n"));
        else if (change == QLatin1String("longer"))
            QVERIFY(putFile(name, "\"1\",\"Acme Ltd\"\r\n"));
        else if (change == QLatin1String("rename"))
            QVERIFY(renameOver("\"1\",\"Other\"\r\n"));
        else if (change == QLatin1String("rename same"))
            QVERIFY(renameOver("\"1\",\"Acme\"\r\n"));
        else if (change == QLatin1String("removed"))
            QVERIFY(QFile::remove(name));
        QCOMPARE(stamp.compare(), expected);
    }

    // A stamp of the bytes just read or written compares as one taken from the file.
    void stampOfBytesReadIsTheFilesStamp() {
        const QString name = path(QStringLiteral("facts.frm"));
        QVERIFY(putFile(name, "bytes"));
        QVERIFY(FileStamp::of(name, "bytes").sameAs(FileStamp::of(name)));
        QCOMPARE(FileStamp::of(name, "bytes").compare(), FileStamp::Change::None);
        QCOMPARE(FileStamp::of(name, "other").compare(), FileStamp::Change::Changed);
    }

    // A file that was missing and appears (a category file made beside the form) is a change;
    // no stamp at all is none.
    void missingFilesAndNoStamp() {
        const QString name = path(QStringLiteral("facts.col"));
        const FileStamp missing = FileStamp::of(name);
        QVERIFY(!missing.exists());
        QCOMPARE(missing.compare(), FileStamp::Change::None);
        QVERIFY(putFile(name, "Colour\r\n"));
        QCOMPARE(missing.compare(), FileStamp::Change::Changed);
        QVERIFY(FileStamp().isNull());
        QCOMPARE(FileStamp().compare(), FileStamp::Change::None);
    }

    // A stamp kept as a line compares as the stamp itself; a line that is no stamp gives none.
    void stampKeptAsALine() {
        const QString name = path(QStringLiteral("facts.frm"));
        QVERIFY(putFile(name, "bytes"));
        const FileStamp kept = FileStamp::fromLine(name, FileStamp::of(name).toLine());
        QVERIFY(kept.sameAs(FileStamp::of(name)));
        QCOMPARE(kept.compare(), FileStamp::Change::None);
        QVERIFY(putFile(name, "other"));
        QCOMPARE(kept.compare(), FileStamp::Change::Changed);
        const FileStamp missing =
            FileStamp::fromLine(name, FileStamp::of(path(QStringLiteral("none"))).toLine());
        QVERIFY(!missing.isNull() && !missing.exists());
        for (const QByteArray &line : {QByteArray(), QByteArray("1 2 3"),
                                       QByteArray("1 5 1 1 1 1 abcd"), QByteArray("x 1 1 1 1 1 ")})
            QVERIFY2(FileStamp::fromLine(name, line).isNull(), line.constData());
    }

    // A named pipe is never opened: stamping it cannot wait for a writer.
    void aPipeIsNeverRead() {
        const QString pipe = path(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const FileStamp stamp = FileStamp::of(pipe);
        QVERIFY(!stamp.exists());
        QCOMPARE(stamp.compare(), FileStamp::Change::None);
    }
};

QTEST_GUILESS_MAIN(TestFileStamp)
#include "tst_storage_filestamp.moc"
