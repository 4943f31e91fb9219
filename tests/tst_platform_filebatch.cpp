// Many files written safely with one wait for the disk: each replaced whole or left as it was,
// one failure not stopping the others, nothing left behind.
#include "platform/FileBatch.h"
#include "platform/Files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/TestFiles.h"

using namespace velmora;
using velmora::testing::putFile;
using velmora::testing::readBack;

// Drives a batch of file writes against a real folder and judges it by what is on the disk
// afterwards. Qt Test runs init() before each test function, so each one starts with an empty
// folder, reached through path() and listed by entries(). Files are handed over with add(), which
// refuses a bad target at once, and commit() then answers with one bool for each file it had
// accepted. A batch that goes out of scope without commit() must leave the folder as it found it.
class TestFileBatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void writesEveryFile();
    void failuresDoNotStopTheOthers();
    void notCommittedLeavesTheOldFiles();
    void keepsRightsAndFollowsLinks();

private:
    QString path(const QString &name) const { return QDir(m_dir->path()).filePath(name); }
    // Hidden names are listed too, so a leftover temporary file whose name starts with a dot would
    // still be seen.
    QStringList entries() const {
        return QDir(m_dir->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileBatch::init() {
    // Assigning the new folder destroys the one of the test before, and QTemporaryDir deletes its
    // folder with everything in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// More files than wait side by side, an old file among them, an empty one.
void TestFileBatch::writesEveryFile() {
    QVERIFY(putFile(path(QStringLiteral("f3.txt")), "old and longer than the new text"));
    FileBatch batch;
    QStringList expected;
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("f%1.txt").arg(i);
        // File i holds its own number i * 100 times: f0 is empty, f3 has 300 bytes, f19 has "19"
        // 1900 times, so 3800 bytes.
        QVERIFY(batch.add(path(name), QByteArray::number(i).repeated(i * 100)));
        expected << name;
    }
    QCOMPARE(batch.count(), 20);
    QCOMPARE(batch.commit(), QList<bool>(20, true));
    QCOMPARE(batch.count(), 0);
    expected.sort();
    // Both lists are sorted because text order puts f10.txt before f2.txt. Comparing whole lists
    // also shows that no extra name was left.
    QStringList written = entries();
    written.sort();
    QCOMPARE(written, expected);
    QCOMPARE(readBack(path(QStringLiteral("f3.txt"))), QByteArray("3").repeated(300));
    QCOMPARE(readBack(path(QStringLiteral("f0.txt"))), QByteArray());
    QCOMPARE(readBack(path(QStringLiteral("f19.txt"))), QByteArray("19").repeated(1900));
}

void TestFileBatch::failuresDoNotStopTheOthers() {
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("folder.txt")));
    QVERIFY(putFile(path(QStringLiteral("locked.txt")), "locked"));
    QVERIFY(QFile::setPermissions(path(QStringLiteral("locked.txt")), QFile::ReadOwner));
    // Root may write in spite of the rights. The locked file is then not offered at all, so its
    // contents stay "locked" either way.
    const bool rootCanWriteAnyway = QFileInfo(path(QStringLiteral("locked.txt"))).isWritable();
    FileBatch batch;
    QVERIFY(batch.add(path(QStringLiteral("a.txt")), "a"));
    QVERIFY(!batch.add(path(QStringLiteral("folder.txt")), "x"));
    QVERIFY(!batch.add(path(QStringLiteral("no/such/folder.txt")), "x"));
    if (!rootCanWriteAnyway)
        QVERIFY(!batch.add(path(QStringLiteral("locked.txt")), "x"));
    QVERIFY(batch.add(path(QStringLiteral("b.txt")), "b"));
    // Refused files take no place in the answer: only a.txt and b.txt were accepted, so two bools
    // come back.
    QCOMPARE(batch.commit(), (QList<bool>{true, true}));
    QCOMPARE(readBack(path(QStringLiteral("a.txt"))), QByteArray("a"));
    QCOMPARE(readBack(path(QStringLiteral("b.txt"))), QByteArray("b"));
    QCOMPARE(readBack(path(QStringLiteral("locked.txt"))), QByteArray("locked"));
    QStringList left = entries();
    left.sort();
    QCOMPARE(left, (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"),
                                QStringLiteral("folder.txt"), QStringLiteral("locked.txt")}));
}

// Stopped before the commit: the old file is whole and no temporary file is left.
void TestFileBatch::notCommittedLeavesTheOldFiles() {
    QVERIFY(putFile(path(QStringLiteral("a.txt")), "old"));
    qsizetype during = 0;
    {
        FileBatch batch;
        QVERIFY(batch.add(path(QStringLiteral("a.txt")), "new"));
        QVERIFY(batch.add(path(QStringLiteral("b.txt")), "new"));
        during = entries().size(); // a.txt and the two temporary files
    }
    // The batch was destroyed at the brace above without a commit, so b.txt must never have
    // appeared.
    QCOMPARE(entries(), QStringList{QStringLiteral("a.txt")});
    QCOMPARE(readBack(path(QStringLiteral("a.txt"))), QByteArray("old"));
    if (!Files::SystemCalls)
        QSKIP("Qt's save files keep their temporary files nameless where the system can: none "
              "shows in the folder while the batch lives");
    QCOMPARE(during, 3);
}

void TestFileBatch::keepsRightsAndFollowsLinks() {
    const QString target = path(QStringLiteral("target.txt"));
    QVERIFY(putFile(target, "old"));
    const QFile::Permissions rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(target, rights));
    // The rights are read back instead of compared with the ones set, since Qt also reports the
    // current user's rights as flags of their own.
    const QFile::Permissions before = QFile::permissions(target);
    QVERIFY(QFile::link(target, path(QStringLiteral("link.txt"))));
    FileBatch batch;
    QVERIFY(batch.add(path(QStringLiteral("link.txt")), "new"));
    QCOMPARE(batch.commit(), QList<bool>{true});
    // Had the new file been renamed over the link's own name, the link would be gone and the
    // target would still hold "old".
    QVERIFY(QFileInfo(path(QStringLiteral("link.txt"))).isSymLink());
    QCOMPARE(readBack(target), QByteArray("new"));
    QCOMPARE(QFile::permissions(target), before);
    QVERIFY(!(before & QFile::ReadOther)); // not the rights a new file gets
}

QTEST_GUILESS_MAIN(TestFileBatch)
#include "tst_platform_filebatch.moc"
