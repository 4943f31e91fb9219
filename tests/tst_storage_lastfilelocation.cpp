#include "storage/LastFileLocation.h"

#include <QDateTime>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/TestFiles.h"

#include <memory>
#include <utility>

#include <QLockFile>
#include <QSysInfo>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;
using velmora::testing::entries;

namespace {

// The kinds of program folder a user may start Velmora from.
enum class ProgramFolder {
    Writable,      // a build folder or a portable copy
    Missing,       // gone since the program started
    UnderAFile,    // a name whose parent is a regular file
    System,        // /proc: a real folder in which nobody, root included, can make a file
    ReadOnlyBits,  // mode 0555: stops a user, not root
    ReadOnlyMount, // a read-only mount, as an installed /usr often is: stops root too
};

} // namespace

Q_DECLARE_METATYPE(ProgramFolder)

class TestLastFileLocation : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_mounts;
    bool m_ownMountNamespace = false;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Mounts the folder read-only onto itself, in a mount namespace of this test process alone,
    // so nothing outside the test sees it. False where mounting is not permitted.
    bool mountReadOnly(const QString &folder) {
        const QByteArray where = QFile::encodeName(folder);
        if (!m_ownMountNamespace) {
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return false;
            m_ownMountNamespace = true;
        }
        if (mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        m_mounts << folder;
        return mount(nullptr, where.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                     nullptr) == 0;
    }

    // Builds the program folder of a case; empty when this machine cannot make it.
    QString makeProgramFolder(ProgramFolder kind) {
        const QString folder = path(QStringLiteral("program"));
        switch (kind) {
        case ProgramFolder::Writable:
            QDir().mkpath(folder);
            return folder;
        case ProgramFolder::Missing:
            return folder;
        case ProgramFolder::UnderAFile: {
            QFile file(folder);
            if (!file.open(QIODevice::WriteOnly))
                return QString();
            return folder + QStringLiteral("/bin");
        }
        case ProgramFolder::System:
            return QStringLiteral("/proc");
        case ProgramFolder::ReadOnlyBits:
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
            return folder;
        case ProgramFolder::ReadOnlyMount:
            QDir().mkpath(folder);
            return mountReadOnly(folder) ? folder : QString();
        }
        return QString();
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() {
        for (const QString &folder : std::as_const(m_mounts))
            umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        m_mounts.clear();
        QFile::setPermissions(path(QStringLiteral("program")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_dir.reset();
    }

    void choosesWhereAFileCanBeMade_data() {
        QTest::addColumn<ProgramFolder>("kind");
        QTest::addColumn<bool>("besideProgram");
        QTest::newRow("writable folder") << ProgramFolder::Writable << true;
        QTest::newRow("missing folder") << ProgramFolder::Missing << false;
        QTest::newRow("parent is a file") << ProgramFolder::UnderAFile << false;
        QTest::newRow("system folder") << ProgramFolder::System << false;
        // Mode bits are not asked: root may write there, anyone else may not.
        QTest::newRow("mode 0555") << ProgramFolder::ReadOnlyBits << (geteuid() == 0);
        QTest::newRow("read-only mount") << ProgramFolder::ReadOnlyMount << false;
    }
    void choosesWhereAFileCanBeMade() {
        QFETCH(ProgramFolder, kind);
        QFETCH(bool, besideProgram);
        const QString program = makeProgramFolder(kind);
        if (program.isEmpty())
            QSKIP("this machine does not let the test make such a folder");
        const QString data = path(QStringLiteral("home/.local/share/Zorvel/Velmora"));

        const QString chosen = lastFileFolder(program, data);

        QCOMPARE(chosen, (besideProgram ? program : data) + QLatin1Char('/'));
        QCOMPARE(QFileInfo::exists(data), !besideProgram);
        // What the autosave will do there works, and the trial left nothing behind.
        QSaveFile last(chosen + QStringLiteral("LastFile.frm"));
        QVERIFY2(last.open(QIODevice::WriteOnly), qPrintable(last.errorString()));
        last.write("\"1\",\"x\"\r\n");
        QVERIFY2(last.commit(), qPrintable(last.errorString()));
        QCOMPARE(entries(chosen), QStringList{QStringLiteral("LastFile.frm")});
        if (!besideProgram && QFileInfo(program).isDir())
            QVERIFY(!entries(program).contains(QStringLiteral("LastFile.frm")));
    }

    void probeTouchesNoFileOfTheUser() {
        const QString program = path(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(program));
        QFile last(program + QStringLiteral("/LastFile.frm"));
        QVERIFY(last.open(QIODevice::WriteOnly));
        last.write("kept");
        last.close();

        QVERIFY(canCreateFilesIn(program));
        QVERIFY(canCreateFilesIn(program + QLatin1Char('/')));

        QCOMPARE(entries(program), QStringList{QStringLiteral("LastFile.frm")});
        QVERIFY(last.open(QIODevice::ReadOnly));
        QCOMPARE(last.readAll(), QByteArray("kept"));
    }

    void emptyFolderNamesAreNotTheCurrentFolder() {
        QVERIFY(QDir::setCurrent(m_dir->path()));
        QVERIFY(!canCreateFilesIn(QString()));
        // A program folder that cannot be used is not swapped for the current folder either.
        QCOMPARE(lastFileFolder(QString(), path(QStringLiteral("data"))),
                 path(QStringLiteral("data/")));
    }

    void withoutADataFolderTheProgramFolderStays() {
        const QString program = path(QStringLiteral("missing"));
        QCOMPARE(lastFileFolder(program, QString()), program + QLatin1Char('/'));
        QVERIFY(entries(m_dir->path()).isEmpty());
    }

    void folderNamesEndingInASlashAreKept() {
        const QString program = m_dir->path() + QLatin1Char('/');
        QCOMPARE(lastFileFolder(program, path(QStringLiteral("data"))), program);
    }

    // Windows started side by side take LastFile.frm, LastFile-2.frm, ...: each its own, held
    // while it runs; a name given up is taken by the next window.
    void eachWindowTakesAnAutosaveOfItsOwn() {
        const QString folder = m_dir->path() + QLatin1Char('/');
        auto first = std::make_unique<AutosaveSlot>(folder);
        auto second = std::make_unique<AutosaveSlot>(folder);
        AutosaveSlot third(folder);
        QCOMPARE(first->fileName(), folder + QStringLiteral("LastFile.frm"));
        QCOMPARE(second->fileName(), folder + QStringLiteral("LastFile-2.frm"));
        QCOMPARE(third.fileName(), folder + QStringLiteral("LastFile-3.frm"));
        QVERIFY(first->isLocked() && second->isLocked() && third.isLocked());
        second.reset();
        AutosaveSlot fourth(folder);
        QCOMPARE(fourth.fileName(), folder + QStringLiteral("LastFile-2.frm"));
    }

    // Open Last File reaches the window's own autosave and those of windows no longer running,
    // newest first; another's is taken over only while no running window holds it.
    void openLastFileReachesTheAutosavesOfEndedWindows() {
        const QString folder = m_dir->path() + QLatin1Char('/');
        const auto write = [&](const QString &name, int secondsAgo) {
            QFile file(folder + name);
            return file.open(QIODevice::WriteOnly) && file.write("x") == 1 && file.flush() &&
                   file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                    QFileDevice::FileModificationTime);
        };
        auto running = std::make_unique<AutosaveSlot>(folder); // LastFile.frm
        AutosaveSlot mine(folder);                             // LastFile-2.frm
        QVERIFY(write(QStringLiteral("LastFile.frm"), 0));
        QVERIFY(write(QStringLiteral("LastFile-2.frm"), 300));
        QVERIFY(write(QStringLiteral("LastFile-3.frm"), 60));
        QVERIFY(write(QStringLiteral("LastFile-x.frm"), 0)); // not an autosave's name
        QCOMPARE(mine.reachable(), QStringList({folder + QStringLiteral("LastFile-3.frm"),
                                                folder + QStringLiteral("LastFile-2.frm")}));
        QVERIFY(!mine.takeOver(folder + QStringLiteral("LastFile.frm")));
        QVERIFY(mine.takeOver(folder + QStringLiteral("LastFile-3.frm")));
        QCOMPARE(mine.fileName(), folder + QStringLiteral("LastFile-3.frm"));
        // The autosave given up is free for the next window.
        AutosaveSlot next(folder);
        QCOMPARE(next.fileName(), folder + QStringLiteral("LastFile-2.frm"));
        running.reset();
        QCOMPARE(mine.reachable().constFirst(), folder + QStringLiteral("LastFile.frm"));
    }

    // The lock of a window that crashed names a process that is gone: it is taken over.
    void aCrashedWindowsLockIsTakenOver() {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        QVERIFY(child > 0);
        QCOMPARE(::waitpid(child, nullptr, 0), child);
        const QString folder = m_dir->path() + QLatin1Char('/');
        QFile lock(folder + QStringLiteral("LastFile.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(child) + "\nvelmora\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        AutosaveSlot slot(folder);
        QCOMPARE(slot.fileName(), folder + QStringLiteral("LastFile.frm"));
        QVERIFY(slot.isLocked());
    }

    // Where no lock can be made, the window keeps the one autosave it always had.
    void withoutLocksTheOneAutosaveStays() {
        const QString folder = path(QStringLiteral("missing/"));
        AutosaveSlot slot(folder);
        QCOMPARE(slot.fileName(), folder + QStringLiteral("LastFile.frm"));
        QVERIFY(!slot.isLocked());
    }
};

QTEST_GUILESS_MAIN(TestLastFileLocation)
#include "tst_storage_lastfilelocation.moc"
