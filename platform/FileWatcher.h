#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

namespace velmora {

// Tells when files may have changed on disk. The window asks it to watch the open form and its
// category file and looks at them again on each signal, so a signal too many costs nothing and
// one for a file that is gone or replaced is as good as any. Tests hand the window one they
// trigger themselves.
class FileWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Watches these files from now on, and no others; a file that is missing now is watched
    // for when it appears.
    virtual void watch(const QStringList &fileNames) = 0;
    virtual QStringList watched() const = 0;

    // The watcher of the real file system.
    static std::unique_ptr<FileWatcher> create();

Q_SIGNALS:
    // One of the watched files may have changed, been removed, made or replaced.
    void fileChanged(const QString &fileName);
};

} // namespace velmora
