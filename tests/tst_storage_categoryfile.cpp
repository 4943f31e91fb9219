#include "storage/CategoryFile.h"

#include "platform/Errors.h"
#include "storage/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/FileSizeLimit.h"
#include "tests/TestFiles.h"

#include <chrono>
#include <functional>
#include <future>

#ifdef Q_OS_UNIX
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace velmora;
using velmora::testing::entries;

namespace {

QStringList padded(QStringList texts) {
    while (texts.size() < CategoryFile::Count)
        texts << QString();
    return texts;
}

#ifdef Q_OS_UNIX
// Makes a file that is not a regular file, of the kind asked for; false when it cannot.
bool makeSpecialFile(const QString &kind, const QString &name) {
    const QByteArray path = QFile::encodeName(name);
    if (kind == QLatin1String("named pipe"))
        return ::mkfifo(path.constData(), 0600) == 0;
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(name);
    if (kind == QLatin1String("socket")) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || size_t(path.size()) >= sizeof(address.sun_path))
            return false;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd); // the socket file stays
        return bound;
    }
    if (kind == QLatin1String("device link")) // a name a user may pick that leads to a device
        return QFile::link(QStringLiteral("/dev/null"), name);
    return false;
}

// Runs `read` on a thread of its own. When it has not come back after two seconds it is stuck
// in a blocking open: a writer then opens the pipe, which lets the read end, so the test fails
// instead of hanging. True when the read came back by itself.
bool returnsAtOnce(const QString &name, const std::function<void()> &read) {
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready) {
        done.get();
        return true;
    }
    const int writer = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    done.wait();
    return false;
}
#endif

} // namespace

class TestCategoryFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("three lines")
            << QByteArray("one\r\ntwo\r\nthree\r\n")
            << QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
        QTest::newRow("LF only") << QByteArray("a\nb\nc\n")
                                 << QStringList{QStringLiteral("a\nb\nc\n")};
        QTest::newRow("CR only, no end")
            << QByteArray("a\rb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("LF after a line end")
            << QByteArray("a\r\n\nb\r\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("\nb")};
        QTest::newRow("Ctrl-Z ends the file")
            << QByteArray("a\r\nb\x1A\r\nc\r\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("empty lines")
            << QByteArray("\r\n\r\nx\r\n")
            << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("x")};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("Windows-1252")
            << QByteArray("Caf\xe9\r\n") << QStringList{QString::fromUtf8("Café")};
        QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9\r\n")
                               << QStringList{QString::fromUtf8("Café")};
        // The mark that opens a file is no text; one at the start of a later line is.
        QTest::newRow("byte-order mark")
            << QByteArray("\xef\xbb\xbfone\r\n\xef\xbb\xbftwo\r\n")
            << QStringList{QStringLiteral("one"), QStringLiteral("\uFEFFtwo")};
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
        QStringList texts = padded({QStringLiteral("???"), QStringLiteral("Größe"),
                                    QStringLiteral(""), QStringLiteral("a,\"b\"")});
        QByteArray expected = "???\r\nGr\xc3\xb6\xc3\x9f"
                              "e\r\n\r\na,\"b\"\r\n";
        for (int i = 4; i < 24; ++i)
            expected += "\r\n";
        QCOMPARE(CategoryFile::write(texts), expected);
        QCOMPARE(CategoryFile::write({QStringLiteral("only")}).count("\r\n"), 24);
    }

    void savesAndLoads_data() {
        QTest::addColumn<QString>("lead");
        QTest::newRow("plain") << QString();
        // U+FEFF (a zero-width no-break space) at the start of every line, the first too.
        QTest::newRow("U+FEFF first") << QStringLiteral("\uFEFF");
    }
    void savesAndLoads() {
        QFETCH(QString, lead);
        QTemporaryDir dir;
        QStringList texts;
        for (int i = 0; i < 24; ++i)
            texts << lead + QStringLiteral("Category %1 ä").arg(i);
        const QString name = dir.filePath(QStringLiteral("form.col"));
        CategoryFile::save(name, texts);
        QCOMPARE(CategoryFile::load(name), texts);
    }

    void missingOrUnreadableLoadsEmpty() {
        QTemporaryDir dir;
        QCOMPARE(CategoryFile::load(dir.filePath(QStringLiteral("none.col"))), padded({}));
        QCOMPARE(CategoryFile::load(dir.path()), padded({}));
    }

#ifdef Q_OS_UNIX
    // A name that is not a regular file never blocks a read: the category file reads as
    // missing, and a form or text file is refused with the usual message.
    void notRegularFilesRefusedAtOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << QStringLiteral("named pipe");
        QTest::newRow("socket") << QStringLiteral("socket");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("link to a device") << QStringLiteral("device link");
    }
    void notRegularFilesRefusedAtOnce() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("y.col"));
        QVERIFY(makeSpecialFile(kind, name));

        QStringList categories{QStringLiteral("untouched")};
        QVERIFY(returnsAtOnce(name, [&] { categories = CategoryFile::load(name); }));
        QCOMPARE(categories, padded({}));

        QString message;
        QVERIFY(returnsAtOnce(name, [&] {
            try {
                TextFile::readFile(name);
            } catch (const FileOpenError &e) {
                message = e.message();
            }
        }));
        QCOMPARE(message, QStringLiteral("Cannot open file ") + name);
    }

    // A link to a regular file is a regular file.
    void linkToAFileReads() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("real.col"));
        CategoryFile::save(name, padded({QStringLiteral("linked")}));
        QVERIFY(QFile::link(name, dir.filePath(QStringLiteral("link.col"))));
        QCOMPARE(CategoryFile::load(dir.filePath(QStringLiteral("link.col"))),
                 padded({QStringLiteral("linked")}));
        QCOMPARE(TextFile::readFile(dir.filePath(QStringLiteral("link.col"))),
                 CategoryFile::write({QStringLiteral("linked")}));
    }
#endif

    // The folder stays writable, so a category file written by mistake, or a temporary file
    // left behind, would be seen.
    void failedSaveRaisesWithItsName() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("form.col"));
        QVERIFY(QDir().mkdir(name)); // a folder where the file should go
        const QStringList before = entries(dir.path());
        try {
            CategoryFile::save(name, padded({QStringLiteral("x")}));
            QFAIL("the failed write was not reported");
        } catch (const FileCreateError &e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot create file ") + name);
        }
        QCOMPARE(entries(dir.path()), before);
        QVERIFY(QFileInfo(name).isDir());
        QVERIFY(entries(name).isEmpty());
    }

#ifdef Q_OS_UNIX
    // A full disk, as a file size limit that stops the superuser too: the write is reported and
    // the old file stays whole.
    void fullDiskRaisesAndKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("form.col"));
        CategoryFile::save(name, padded({QStringLiteral("old")}));
        QStringList longer;
        for (int i = 0; i < CategoryFile::Count; ++i)
            longer << QString(20, QLatin1Char('n'));
        QString message;
        {
            const testing::FileSizeLimit limit(100);
            QVERIFY(limit.active());
            try {
                CategoryFile::save(name, longer);
            } catch (const FileCreateError &e) {
                message = e.message();
            }
        }
        QCOMPARE(message, QStringLiteral("Cannot create file ") + name);
        QCOMPARE(CategoryFile::load(name), padded({QStringLiteral("old")}));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("form.col")});
    }
#endif
};

QTEST_GUILESS_MAIN(TestCategoryFile)
#include "tst_storage_categoryfile.moc"
