/*
 * Keeps two processes from changing one form at once, through a QLockFile beside it and a table
 * counting this process's holds by path. The constructor joins a hold already in the table, takes
 * the lock file, or throws; the destructor counts down and unlocks at zero. The FormLock that took
 * the file owns the QLockFile, so it must outlive the nested ones.
 */
#include "storage/FormLock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>

namespace velmora {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(FormLock)
};

// The locks this process holds, by lock file, with how often each is held.
QHash<QString, int> &heldLocks() {
    static QHash<QString, int> held;
    return held;
}

} // namespace

// A pid of 0 means the holder could not be read, so the message leaves it out.
FormBusyError::FormBusyError(const QString &formFile, qint64 pid, const QString &host)
    : PlatformError(
          pid > 0 ? Texts::tr("%1 is being changed by another run of Velmora (process %2 on %3); "
                              "nothing was written. Try again once it is done")
                        .arg(QFileInfo(formFile).fileName())
                        .arg(pid)
                        .arg(host.isEmpty() ? Texts::tr("this computer") : host)
                  : Texts::tr("%1 is being changed by another run of Velmora; nothing was "
                              "written. Try again once it is done")
                        .arg(QFileInfo(formFile).fileName())) {}

QString FormLock::lockFileFor(const QString &formFile) {
    return QFileInfo(formFile).absoluteFilePath() + QStringLiteral(".lock");
}

// A negative wait would make tryLock() wait without end, so "-5" gives 3000, as does unset or
// non-numeric text; "0" tries once.
int FormLock::waitMilliseconds() {
    bool ok = false;
    const int wait = qEnvironmentVariableIntValue("VELMORA_LOCK_WAIT_MS", &ok);
    return ok && wait >= 0 ? wait : 3000;
}

FormLock::FormLock(const QString &formFile) : m_key(lockFileFor(formFile)) {
    // operator[] enters a new file with count 0. The table must not change while this reference is
    // in use.
    int &held = heldLocks()[m_key];
    if (held > 0) {
        ++held;
        return;
    }
    auto lock = std::make_unique<QLockFile>(m_key);
    lock->setStaleLockTime(0); // stale only when its process is gone
    if (lock->tryLock(waitMilliseconds())) {
        m_lock = std::move(lock);
        ++held;
        return;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        lock->getLockInfo(&pid, &host, &application);
        // A constructor that throws gets no destructor call, so the zero entry is removed here.
        heldLocks().remove(m_key);
        m_key.clear();
        throw FormBusyError(formFile, pid, host);
    }
    // No lock file can be made here: nothing else can be written beside the form either.
    ++held;
}

FormLock::~FormLock() {
    if (m_key.isEmpty())
        return;
    auto found = heldLocks().find(m_key);
    if (found != heldLocks().end() && --found.value() <= 0) {
        heldLocks().erase(found);
        if (m_lock)
            m_lock->unlock();
    }
}

} // namespace velmora
