// The file layer: what kind of file a name is, with and without following links, whether two
// names are one file, rename over a file, and the batch that writes many files all or nothing.
// Each build (the system's calls, Qt's classes alone) is held to what it can tell.
#include "platform/Errors.h"
#include "platform/FileBatch.h"
#include "platform/Files.h"

#include <QTemporaryDir>
#include <QtTest>

#include "tests/FileSizeLimit.h"
#include "tests/TestFiles.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace velmora;
using velmora::testing::entries;
using velmora::testing::putFile;
using velmora::testing::readBack;
using velmora::testing::unreadable;
using namespace Qt::StringLiterals;

// Tests the file layer on real files, links, pipes and sockets in temporary folders that each test
// makes for itself. The data functions name entries of the fixture, and the test functions turn
// those names into paths and compare kinds, error numbers, reasons and contents. Where the two
// builds can tell different things, Files::SystemCalls chooses the expected answer or skips the
// row. The last test leaves the fixture aside and takes a FileBatch through success, a refused
// file, a target that changes under it and a batch given up. The declaration below lets a Kind be
// a column of the data tables.
Q_DECLARE_METATYPE(velmora::Files::Kind)

namespace {

// A folder with one name of each kind; the socket's descriptor stays open while it lives.
class Fixture {
public:
    // A constructor cannot answer with a failure, so the outcome is kept in m_ok, and a test has
    // to check isValid() before it uses any name.
    Fixture() {
        const QDir dir(m_dir.path());
        // The chain stops at the first step that fails. The hard link needs "file" to be there
        // already, while a symbolic link may point at nothing: "gone" is never made, which leaves
        // "dangling" without a target. "other" gets the same five bytes as "file", so equal
        // contents cannot pass for being one file.
        m_ok = m_dir.isValid() && putFile(path("file"), "bytes") && dir.mkdir(QStringLiteral("folder")) &&
               ::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600) == 0 &&
               QFile::link(path("file"), path("link")) &&
               QFile::link(path("gone"), path("dangling")) &&
               QFile::link(QStringLiteral("/dev/null"), path("device")) &&
               QFile::link(path("folder"), path("linked")) &&
               ::link(QFile::encodeName(path("file")).constData(),
                      QFile::encodeName(path("hard")).constData()) == 0 &&
               putFile(path("other"), "bytes") && makeSocket();
    }
    // The descriptor is still -1 when the constructor's chain stopped before the socket was made.
    // The folder goes after this body, when m_dir is destroyed.
    ~Fixture() {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    bool isValid() const { return m_ok; }
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QString folder() const { return m_dir.path(); }

private:
    // Binding a local socket to a path is what creates its name in the folder; nobody listens on
    // it or connects to it.
    bool makeSocket() {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path("socket"));
        // The path must leave room for a closing zero. The address starts zeroed, so a name
        // shorter than the array is terminated without another step; a longer one, from a deep
        // temporary folder, makes the fixture invalid instead of writing past the array.
        if (name.size() >= qsizetype(sizeof address.sun_path))
            return false;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        // Stored in the member before bind is tried, so the destructor closes it even when bind
        // fails.
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return m_socket >= 0 &&
               ::bind(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    QTemporaryDir m_dir;
    int m_socket = -1;
    bool m_ok = false;
};

} // namespace

class TestFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The reasons compared below are the system's own English texts, such as "No such file or
        // directory". setlocale changes the running process; the variable covers any later call
        // that reads the locale from the environment.
        qputenv("LC_ALL", "C");
        ::setlocale(LC_ALL, "C");
    }

    // What a name is, followed through links and not. Without the system's calls a pipe, a
    // device and a socket are all "special": Qt's classes do not tell them apart.
    void kinds_data() {
        using K = Files::Kind;
        QTest::addColumn<QString>("name");
        QTest::addColumn<K>("followed");
        QTest::addColumn<K>("notFollowed");
        // The error belongs to the followed answer alone. A dangling link has ENOENT here although
        // it is found as a link when not followed.
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("tellsStreams"); // the kinds only the system's calls tell apart
        QTest::newRow("a file") << u"file"_s << K::Regular << K::Regular << 0 << false;
        QTest::newRow("a folder") << u"folder"_s << K::Folder << K::Folder << 0 << false;
        QTest::newRow("missing") << u"missing"_s << K::Missing << K::Missing << ENOENT << false;
        // A path that goes through a regular file is missing like any other, and only the error
        // tells the difference: ENOTDIR instead of ENOENT.
        QTest::newRow("a file as a folder")
            << u"file/inside"_s << K::Missing << K::Missing << ENOTDIR << false;
        QTest::newRow("a link to a file") << u"link"_s << K::Regular << K::Link << 0 << false;
        QTest::newRow("a link to a folder") << u"linked"_s << K::Folder << K::Link << 0 << false;
        QTest::newRow("a dangling link") << u"dangling"_s << K::Missing << K::Link << ENOENT << false;
        QTest::newRow("a named pipe") << u"pipe"_s << K::Pipe << K::Pipe << 0 << true;
        // Making a device node takes special rights, so the fixture links to /dev/null. That is
        // why the unfollowed kind is a link.
        QTest::newRow("a device, through a link") << u"device"_s << K::Device << K::Link << 0 << true;
        QTest::newRow("a socket") << u"socket"_s << K::Socket << K::Socket << 0 << true;
    }
    void kinds() {
        QFETCH(QString, name);
        QFETCH(Files::Kind, followed);
        QFETCH(Files::Kind, notFollowed);
        QFETCH(int, error);
        QFETCH(bool, tellsStreams);
        const Fixture fixture;
        QVERIFY(fixture.isValid());
        // The tables are written for the build with the system's calls and are bent here for the
        // other one. The device row, for example, becomes Special when followed but stays Link
        // when not.
        if (tellsStreams && !Files::SystemCalls) {
            followed = followed == Files::Kind::Link ? followed : Files::Kind::Special;
            notFollowed = notFollowed == Files::Kind::Link ? notFollowed : Files::Kind::Special;
        }
        const QString fileName = fixture.path(name.toUtf8().constData());
        const Files::Status status = Files::status(fileName);
        QCOMPARE(status.kind, followed);
        QCOMPARE(status.error, error);
        QCOMPARE(Files::status(fileName, Files::Links::NotFollowed).kind, notFollowed);
        // A socket known as such is no stream, but in the build where it can only be Special it
        // counts as one, as pipes and devices do.
        QCOMPARE(status.isStream(), followed == Files::Kind::Pipe || followed == Files::Kind::Device ||
                                      followed == Files::Kind::Special);
        // The file and the link to it both lead to "bytes", which is five bytes long; a link's own
        // size would be the length of the path it holds.
        if (followed == Files::Kind::Regular)
            QCOMPARE(status.size, qint64(5));
    }

    // Whether two names are one file, so that no output is written over an input.
    void sameFile_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::addColumn<bool>("needsSystemCalls");
        QTest::newRow("one name") << u"file"_s << u"file"_s << true << false;
        QTest::newRow("through ./") << u"file"_s << u"./file"_s << true << false;
        QTest::newRow("through a link") << u"link"_s << u"file"_s << true << false;
        // new.txt does not exist, so it has no identity to compare. The two names are one only
        // because their folders are one folder and their last parts are equal.
        QTest::newRow("through a linked folder, not there yet")
            << u"folder/new.txt"_s << u"linked/new.txt"_s << true << false;
        QTest::newRow("through .., not there yet")
            << u"folder/new.txt"_s << u"folder/../folder/new.txt"_s << true << false;
        // Two hard links share an inode but have different canonical paths, so a build that knows
        // only paths cannot see that they are one file.
        QTest::newRow("a hard link") << u"hard"_s << u"file"_s << true << true;
        QTest::newRow("the same bytes in another file") << u"other"_s << u"file"_s << false << false;
        QTest::newRow("one there, one not") << u"file"_s << u"missing"_s << false << false;
        // The counterpart of the rows above: the folder is the same through the link, but a.txt
        // and b.txt differ.
        QTest::newRow("two new names") << u"folder/a.txt"_s << u"linked/b.txt"_s << false << false;
    }
    void sameFile() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QFETCH(bool, needsSystemCalls);
        if (needsSystemCalls && !Files::SystemCalls)
            QSKIP("Without the system's calls a file is known by its canonical path: two hard "
                  "links are two files");
        const Fixture fixture;
        QVERIFY(fixture.isValid());
        const QString first = fixture.path(a.toUtf8().constData());
        const QString second = fixture.path(b.toUtf8().constData());
        QCOMPARE(Files::sameFile(first, second), same);
        // Asked the other way round as well, since the answer must not depend on which name comes
        // first.
        QCOMPARE(Files::sameFile(second, first), same);
        // A stamp's identity agrees for a file that is there.
        const Files::Status one = Files::status(first);
        const Files::Status other = Files::status(second);
        // Only names that are both there can be compared by device and inode. The rows with a file
        // not made yet, such as folder/new.txt, end here.
        if (one.exists() && other.exists())
            QCOMPARE(one.device == other.device && one.inode == other.inode, same);
    }

    // Here "-" means a standard stream and not a file of that name, so it is not the same file
    // even as itself.
    void standardStreamsAreNoFile() {
        QVERIFY(!Files::sameFile(QStringLiteral("-"), QStringLiteral("-")));
    }

    // Rename puts a file in place of another; what cannot be replaced stays as it was.
    void renameOver_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("error");
        QTest::newRow("over a file") << u"other"_s << u"file"_s << 0;
        QTest::newRow("to a new name") << u"other"_s << u"new"_s << 0;
        QTest::newRow("over a folder") << u"other"_s << u"folder"_s << EISDIR;
        QTest::newRow("from nothing") << u"missing"_s << u"file"_s << ENOENT;
    }
    void renameOver() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, error);
        const Fixture fixture;
        QVERIFY(fixture.isValid());
        // The fixture gives "other" and "file" equal bytes. With new ones, reading "other bytes"
        // from the target proves that the file really moved.
        QVERIFY(putFile(fixture.path("other"), "other bytes"));
        const QString source = fixture.path(from.toUtf8().constData());
        const QString target = fixture.path(to.toUtf8().constData());
        // Noted before the rename, because the failing rows must find the target unchanged: still
        // a folder in one, still a regular file in the other.
        const Files::Kind targetKind = Files::status(target).kind;
        // Answers 0 or the system's error number, so success and the exact reason are checked in
        // one comparison.
        QCOMPARE(Files::rename(source, target), error);
        if (error == 0) {
            QCOMPARE(readBack(target), QByteArray("other bytes"));
            QVERIFY(!Files::status(source).exists());
        } else {
            QCOMPARE(Files::status(target).kind, targetKind);
            // A failed rename must not lose the source either. In the "missing" row there was none
            // to begin with.
            QCOMPARE(Files::status(source).exists(), from != QLatin1String("missing"));
        }
    }

    // Folders made and removed, with the system's reason when they cannot be.
    void folders() {
        const Fixture fixture;
        QVERIFY(fixture.isValid());
        QCOMPARE(Files::makeFolder(fixture.path("made")), 0);
        QCOMPARE(Files::status(fixture.path("made")).kind, Files::Kind::Folder);
        QCOMPARE(Files::makeFolder(fixture.path("made")), EEXIST);
        // Only the last folder of the path is made. A missing parent is an error and is not
        // created on the way.
        QCOMPARE(Files::makeFolder(fixture.path("missing/made")), ENOENT);
        QCOMPARE(Files::makeFolder(fixture.path("file/made")), ENOTDIR);
        QCOMPARE(Files::canMakeFilesIn(fixture.path("made")), 0);
        QCOMPARE(Files::canMakeFilesIn(fixture.path("file")), ENOTDIR);
        // Unlike makeFolder, which answers with an error number where 0 is success, removeFolder
        // answers with a bool where true is.
        QVERIFY(Files::removeFolder(fixture.path("made")));
        QVERIFY(!Files::status(fixture.path("made")).exists());
    }

    // A regular file opens for reading; anything else is refused before it is opened, so a
    // pipe never keeps the program waiting for a writer.
    void openRegular_data() {
        QTest::addColumn<QString>("name");
        // This column also decides in both builds whether the file must be open afterwards. That
        // works because the two reason columns are empty in the same rows.
        QTest::addColumn<QString>("reason"); // empty: opened
        QTest::addColumn<QString>("qtReason");
        QTest::newRow("a file") << u"file"_s << QString() << QString();
        QTest::newRow("through a link") << u"link"_s << QString() << QString();
        QTest::newRow("missing") << u"missing"_s << u"No such file or directory"_s
                                 << u"No such file or directory"_s;
        QTest::newRow("a folder") << u"folder"_s << u"Is a directory"_s << u"Is a directory"_s;
        // Without the system's calls the kind is only known as special, so the pipe, the device
        // and the socket share one general reason.
        QTest::newRow("a named pipe") << u"pipe"_s << u"Is a named pipe"_s << u"Is not a regular file"_s;
        QTest::newRow("a device") << u"device"_s << u"Is a device"_s << u"Is not a regular file"_s;
        QTest::newRow("a socket") << u"socket"_s << u"Is a socket"_s << u"Is not a regular file"_s;
    }
    void openRegular() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QFETCH(QString, qtReason);
        const Fixture fixture;
        QVERIFY(fixture.isValid());
        QFile file;
        // The answer is the reason as text, and an empty one means that the file is open.
        QCOMPARE(Files::openRegular(file, fixture.path(name.toUtf8().constData())),
                 Files::SystemCalls ? reason : qtReason);
        QCOMPARE(file.isOpen(), reason.isEmpty());
        if (file.isOpen())
            QCOMPARE(file.readAll(), QByteArray("bytes"));
    }

    // The batch: every file in place or, before the renames, none; one that cannot be put in
    // place after all is named and the others stay written.
    void batch_data() {
        // Names the branch that batch() takes; an empty string is the run without trouble.
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QStringList>("after");   // the contents of a, b, c
        // Counted in the order of adding: a is 0, b is 1, c is 2. The folder row puts its folder
        // at b's name and so expects 1.
        QTest::addColumn<int>("notPlaced");       // index, or -1
        QTest::addColumn<QString>("reason");
        QTest::newRow("all written") << QString()
                                     << QStringList{u"new a"_s, u"new b"_s, u"new c"_s} << -1 << QString();
        // c.txt does not exist beforehand, so "as it was" means unreadable for it, where a and b
        // keep their old text.
        QTest::newRow("a file size limit at the third")
            << u"limit"_s << QStringList{u"old a"_s, u"old b"_s, QString::fromLatin1(unreadable)}
            << -1 << u"File too large"_s;
        QTest::newRow("a target turned into a folder meanwhile")
            << u"folder"_s << QStringList{u"new a"_s, QString::fromLatin1(unreadable), u"new c"_s}
            << 1 << QString();
        QTest::newRow("not committed")
            << u"discard"_s << QStringList{u"old a"_s, u"old b"_s, QString::fromLatin1(unreadable)}
            << -1 << QString();
    }
    void batch() {
        QFETCH(QString, trouble);
        QFETCH(QStringList, after);
        QFETCH(int, notPlaced);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.txt"));
        const QString b = dir.filePath(QStringLiteral("b.txt"));
        const QString c = dir.filePath(QStringLiteral("c.txt"));
        QVERIFY(putFile(a, "old a"));
        QVERIFY(putFile(b, "old b"));
        QString why;
        {
            // The batch lives in a scope of its own so that its destructor has run before the
            // files are read. The "discard" row depends on this, as it neither commits nor calls
            // discard().
            FileBatch batch;
            QVERIFY(batch.add(a, "new a"));
            QVERIFY(batch.add(b, "new b"));
            if (trouble == QLatin1String("limit")) {
                bool added = false;
                {
                    // 4096 bytes cannot fit under a limit of 64, so the write fails inside add(),
                    // before any rename. The inner scope lifts the limit again straight
                    // afterwards, so it touches nothing but this one add.
                    const testing::FileSizeLimit limit(64);
                    QVERIFY(limit.active());
                    added = batch.add(c, QByteArray(4096, 'c'), &why);
                }
                QVERIFY(!added);
                QCOMPARE(why, reason);
                // The refused file is not kept in the batch; the two accepted before it are still
                // waiting.
                QCOMPARE(batch.count(), 2);
                // The caller gives the batch up: every file stays as it was.
                batch.discard();
            } else {
                QVERIFY(batch.add(c, "new c"));
            }
            if (trouble == QLatin1String("folder")) {
                // The swap comes after add() has accepted b.txt, so the trouble is met only when
                // the new file is to be put in place.
                QVERIFY(QFile::remove(b));
                QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("b.txt")));
            }
            if (trouble != QLatin1String("discard") && trouble != QLatin1String("limit")) {
                QList<FileBatch::Failure> failures;
                // The answer is -1 in the folder row too, although b.txt could not be placed.
                // Whoever calls this has to look in the list of failures for such a file.
                QCOMPARE(batch.commitAll(&why, &failures), -1);
                QCOMPARE(failures.size(), notPlaced < 0 ? 0 : 1);
                if (notPlaced >= 0) {
                    QCOMPARE(failures.first().index, notPlaced);
                    QVERIFY(!failures.first().reason.isEmpty());
                }
                // The batch is empty after a commit even when one file failed, so nothing is left
                // to try again.
                QCOMPARE(batch.count(), 0);
            }
        }
        QCOMPARE((QStringList{QString::fromUtf8(readBack(a)), QString::fromUtf8(readBack(b)),
                              QString::fromUtf8(readBack(c))}),
                 after);
        // No temporary file is left behind, whatever happened.
        QStringList expected{QStringLiteral("a.txt"), QStringLiteral("b.txt")};
        // c.txt is there only in the rows that commit. In the folder row b.txt is still expected,
        // now as the name of a folder.
        if (QFileInfo::exists(c))
            expected << QStringLiteral("c.txt");
        QCOMPARE(entries(dir.path()), expected);
    }
};

// An application object without a GUI is enough, so these tests run without a display.
QTEST_GUILESS_MAIN(TestFiles)
#include "tst_platform_files.moc"
