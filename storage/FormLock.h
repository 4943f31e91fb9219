#pragma once

#include "platform/Errors.h"

#include <QString>

#include <memory>

class QLockFile;

namespace velmora {

// "NAME.frm is being changed by another run of Velmora (process N on HOST); nothing was
// written. Try again once it is done"
class FormBusyError : public PlatformError {
public:
    FormBusyError(const QString &formFile, qint64 pid, const QString &host);
};

// One writer at a time for a form: a lock file beside it (NAME.frm.lock) is held for a whole
// read-change-write (set, release, import --into, the window's Save and release). A second run
// waits a short, bounded time (waitMilliseconds) and then raises FormBusyError naming the
// holder. A lock whose process is gone is taken over. Nested locks of one process on one form
// are one lock. Where no lock file can be made (a folder that may not be written), the form is
// not locked: nothing can be written there either, and the write says why.
class FormLock {
public:
    explicit FormLock(const QString &formFile);
    FormLock(const FormLock &) = delete;
    FormLock &operator=(const FormLock &) = delete;
    ~FormLock();

    static QString lockFileFor(const QString &formFile);
    // 3 seconds; VELMORA_LOCK_WAIT_MS sets another wait (the tests' two runs at once).
    static int waitMilliseconds();

private:
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace velmora
