// The one way files are read and written, for the window and the command line alike: a regular
// file through a temporary file, a named pipe or device written into and never replaced, several
// files all or none, the system's reason with every failure, and names whose bytes are not UTF-8.
#include "platform/Errors.h"
#include "platform/Files.h"
#include "storage/TextFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include "tests/FileSizeLimit.h"
#include "tests/TestFiles.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace velmora;
using velmora::testing::putFile;
using velmora::testing::readBack;

namespace {

// Every name in the folder, as bytes, hidden ones too.
QList<QByteArray> namesIn(const QString &folder) {
    QList<QByteArray> names;
    if (DIR *listing = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *entry = ::readdir(listing)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names << QByteArray(entry->d_name);
        }
        ::closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t typeOf(const QString &name) {
    struct stat info {};
    return ::lstat(QFile::encodeName(name).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// A node of a character device made in a test's folder by root, so that no write, however wrong,
// can replace the machine's own /dev/null or /dev/full; for a normal user a link to it (which
// that user cannot replace either).
bool makeDevice(const QString &name, unsigned minor, const char *systemName) {
    const QByteArray path = QFile::encodeName(name);
    if (::geteuid() == 0)
        return ::mknod(path.constData(), S_IFCHR | 0666, makedev(1, minor)) == 0;
    return ::symlink(systemName, path.constData()) == 0;
}

template <typename Error, typename Work> QString reasonOf(Work work, QString *message = nullptr) {
    try {
        work();
    } catch (const Error &error) {
        if (message)
            *message = error.message();
        const auto *failure = dynamic_cast<const FileFailure *>(&error);
        return failure ? failure->reason() : QStringLiteral("<no reason>");
    }
    return QStringLiteral("<no error>");
}

} // namespace

class TestTextFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The system's reasons in English.
        qputenv("LC_ALL", "C");
        ::setlocale(LC_ALL, "C");
    }

    void writesARegularFileAndReadsItBack() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("a.txt"));
        TextFile::writeFile(name, "first");
        TextFile::writeFile(name, "second");
        QCOMPARE(TextFile::readFile(name), QByteArray("second"));
        QCOMPARE(TextFile::readFile(name, 3), QByteArray("sec"));
        QCOMPARE(namesIn(dir.path()), QList<QByteArray>{"a.txt"});
    }

    // A named pipe is written into: its reader gets the bytes, and it stays a pipe with nothing
    // made beside it.
    void writesIntoANamedPipe() {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        // The reader is there first, so the writer's open does not wait.
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        TextFile::writeFile(pipe, "through the pipe\r\n");
        char buffer[64] = {};
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        QCOMPARE(QByteArray(buffer, int(std::max<ssize_t>(got, 0))),
                 QByteArray("through the pipe\r\n"));
        QCOMPARE(typeOf(pipe), mode_t(S_IFIFO));
        QCOMPARE(namesIn(dir.path()), QList<QByteArray>{"pipe"});
    }

    // A character device is written into and stays the device.
    void writesIntoACharacterDevice() {
        QTemporaryDir dir;
        const QString device = dir.filePath(QStringLiteral("null"));
        QVERIFY(makeDevice(device, 3, "/dev/null"));
        const mode_t type = typeOf(device);
        TextFile::writeFile(device, "gone");
        QCOMPARE(typeOf(device), type);
        QCOMPARE(namesIn(dir.path()), QList<QByteArray>{"null"});
        QVERIFY(TextFile::writesDirectly(device));
        QVERIFY(TextFile::writesDirectly(QStringLiteral("-")));
        QVERIFY(!TextFile::writesDirectly(dir.filePath(QStringLiteral("new.txt"))));
    }

    // Each failure keeps the window's message and tells the system's reason.
    void writeFailuresTellWhy_data() {
        QTest::addColumn<QString>("target"); // below the folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("Is a directory");
        QTest::newRow("a missing folder")
            << QStringLiteral("missing/a.txt") << QStringLiteral("No such file or directory");
        QTest::newRow("a file as the folder")
            << QStringLiteral("plain/a.txt") << QStringLiteral("Not a directory");
        QTest::newRow("a full disk") << QStringLiteral("full")
                                     << QStringLiteral("No space left on device");
        QTest::newRow("a socket") << QStringLiteral("socket") << QStringLiteral("Is a socket");
    }
    void writeFailuresTellWhy() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        if (target == QLatin1String("socket") && !Files::SystemCalls)
            QSKIP("Qt's file classes do not tell a socket from a named pipe: it is opened as one");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(putFile(dir.filePath(QStringLiteral("plain")), "x"));
        QVERIFY(makeDevice(dir.filePath(QStringLiteral("full")), 7, "/dev/full"));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(dir.filePath(QStringLiteral("socket")));
        QVERIFY(socketPath.size() < qsizetype(sizeof address.sun_path));
        std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
        const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(socketFd >= 0);
        QCOMPARE(::bind(socketFd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        const QList<QByteArray> before = namesIn(dir.path());

        const QString name = dir.filePath(target);
        QString message;
        QCOMPARE(reasonOf<FileCreateError>([&] { TextFile::writeFile(name, "data"); }, &message),
                 reason);
        ::close(socketFd);
        QCOMPARE(message, QStringLiteral("Cannot create file ") + name);
        QCOMPARE(namesIn(dir.path()), before);
    }

    // A write that stops part of the way (a file size limit, which stops root too) tells why
    // and leaves the old file whole.
    void aWriteStoppedPartWayTellsWhy() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(putFile(name, "old\r\n"));
        QString reason;
        {
            const testing::FileSizeLimit limit(64);
            QVERIFY(limit.active());
            reason = reasonOf<FileCreateError>(
                [&] { TextFile::writeFile(name, QByteArray(4096, 'n')); });
        }
        QCOMPARE(reason, QStringLiteral("File too large"));
        QCOMPARE(readBack(name), QByteArray("old\r\n"));
        QCOMPARE(namesIn(dir.path()), QList<QByteArray>{"a.txt"});
    }

    void readFailuresTellWhy() {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        const QString missing = dir.filePath(QStringLiteral("missing.frm"));
        QString message;
        QCOMPARE(reasonOf<FileOpenError>([&] { TextFile::readFile(missing); }, &message),
                 QStringLiteral("No such file or directory"));
        QCOMPARE(message, QStringLiteral("Cannot open file ") + missing);
        QCOMPARE(reasonOf<FileOpenError>([&] { TextFile::readFile(dir.path()); }),
                 QStringLiteral("Is a directory"));
        if (!Files::SystemCalls)
            QSKIP("Qt's file classes do not tell a named pipe from a device: both are refused as "
                  "\"Is not a regular file\"");
        QCOMPARE(reasonOf<FileOpenError>([&] { TextFile::readFile(pipe); }),
                 QStringLiteral("Is a named pipe"));
        QCOMPARE(reasonOf<FileOpenError>([] { TextFile::readFile(QStringLiteral("/dev/null")); }),
                 QStringLiteral("Is a device"));
    }

    // Several files all or none: one that cannot be written leaves the others as they were.
    void writesAllOrNone_data() {
        QTest::addColumn<bool>("firstFails");
        QTest::newRow("the second fails") << false;
        QTest::newRow("the first fails") << true;
    }
    void writesAllOrNone() {
        QFETCH(bool, firstFails);
        QTemporaryDir dir;
        const QString form = dir.filePath(QStringLiteral("f.frm"));
        const QString categories = dir.filePath(QStringLiteral("f.col"));
        QVERIFY(putFile(form, "old form"));
        QVERIFY(putFile(categories, "old categories"));
        const QString blocked = dir.filePath(QStringLiteral("blocked"));
        QVERIFY(QDir().mkdir(blocked));
        QList<QPair<QString, QByteArray>> files{{form, "new form"}, {categories, "new categories"}};
        files.insert(firstFails ? 0 : 2, {blocked, "never"});
        QVERIFY_THROWS_EXCEPTION(FileCreateError, TextFile::writeFiles(files));
        QCOMPARE(readBack(form), QByteArray("old form"));
        QCOMPARE(readBack(categories), QByteArray("old categories"));
        QCOMPARE(namesIn(dir.path()), (QList<QByteArray>{"blocked", "f.col", "f.frm"}));
        QVERIFY(namesIn(blocked).isEmpty());

        files.removeIf([&blocked](const auto &file) { return file.first == blocked; });
        TextFile::writeFiles(files);
        QCOMPARE(readBack(form), QByteArray("new form"));
        QCOMPARE(readBack(categories), QByteArray("new categories"));
    }

    // A full disk part of the way through the second file: the first stays as it was too.
    void writesAllOrNoneOnAFullDisk() {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("a.frm"));
        const QString second = dir.filePath(QStringLiteral("a.col"));
        QVERIFY(putFile(first, "old a"));
        QString reason;
        {
            const testing::FileSizeLimit limit(100);
            QVERIFY(limit.active());
            reason = reasonOf<FileCreateError>([&] {
                TextFile::writeFiles({{first, "new a"}, {second, QByteArray(4096, 'b')}});
            });
        }
        QCOMPARE(reason, QStringLiteral("File too large"));
        QCOMPARE(readBack(first), QByteArray("old a"));
        QCOMPARE(namesIn(dir.path()), QList<QByteArray>{"a.frm"});
    }

    // Names whose bytes are not UTF-8 come back as the same bytes, and such a file is written
    // and read; valid names read as QFile::decodeName reads them.
    void namesKeepTheirBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8") << QByteArray("Zo\xc3\xab \xf0\x9f\x98\x80.frm");
        QTest::newRow("Latin-1") << QByteArray("caf\xe9.frm");
        QTest::newRow("a lone continuation byte") << QByteArray("\x80x");
        QTest::newRow("a cut-off sequence at the end") << QByteArray("ab\xe2\x82");
        QTest::newRow("an encoded surrogate") << QByteArray("a\xed\xa0\x80z");
        QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80");
        QTest::newRow("overlong") << QByteArray("\xc0\xaf.frm");
    }
    void namesKeepTheirBytes() {
        QFETCH(QByteArray, bytes);
        const QString name = TextFile::decodeName(bytes);
        QCOMPARE(TextFile::encodeName(name), bytes);
        if (QFile::encodeName(QFile::decodeName(bytes)) == bytes)
            QCOMPARE(name, QFile::decodeName(bytes));
        else if (!Files::SystemCalls)
            QSKIP("Qt's file classes open names as UTF-8 only: this one's bytes are not");
        QTemporaryDir dir;
        const QString file = TextFile::decodeName(QFile::encodeName(dir.path()) + '/' + bytes);
        TextFile::writeFile(file, "kept");
        TextFile::writeFile(file, "kept again");
        QCOMPARE(TextFile::readFile(file), QByteArray("kept again"));
        QCOMPARE(namesIn(dir.path()), QList<QByteArray>{bytes});
    }

    void sameFileFollowsLinks() {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.frm"));
        QVERIFY(putFile(a, "a"));
        QVERIFY(putFile(dir.filePath(QStringLiteral("b.frm")), "a"));
        QCOMPARE(::link(QFile::encodeName(a).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("hard.frm"))).constData()),
                 0);
        QVERIFY(QFile::link(a, dir.filePath(QStringLiteral("soft.xml"))));
        QVERIFY(TextFile::sameFile(dir.filePath(QStringLiteral("soft.xml")), a));
        QVERIFY(TextFile::sameFile(a, dir.path() + QStringLiteral("/./a.frm")));
        QVERIFY(!TextFile::sameFile(a, dir.filePath(QStringLiteral("b.frm"))));
        QVERIFY(!TextFile::sameFile(a, dir.filePath(QStringLiteral("missing.frm"))));
        QVERIFY(!TextFile::sameFile(QStringLiteral("-"), QStringLiteral("-")));
        if (!Files::SystemCalls)
            QSKIP("Qt's file classes know a file by its canonical path: two hard links are two "
                  "files");
        QVERIFY(TextFile::sameFile(a, dir.filePath(QStringLiteral("hard.frm"))));
    }

    // A file not written yet is the same as another name of it once the folders' links are
    // resolved: an output named through a linked folder is still refused over itself.
    void sameFileNotYetThere() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("texts")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("texts")),
                            dir.filePath(QStringLiteral("linked"))));
        const QString missing = dir.filePath(QStringLiteral("texts/new.txt"));
        QVERIFY(TextFile::sameFile(missing, dir.filePath(QStringLiteral("linked/new.txt"))));
        QVERIFY(
            TextFile::sameFile(missing, dir.path() + QStringLiteral("/texts/../texts/new.txt")));
        QVERIFY(!TextFile::sameFile(missing, dir.filePath(QStringLiteral("linked/other.txt"))));
        QCOMPARE(TextFile::nameIdentity(missing),
                 TextFile::nameIdentity(dir.filePath(QStringLiteral("linked/new.txt"))));
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_storage_textfile.moc"
