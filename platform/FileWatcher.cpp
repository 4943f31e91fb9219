#include "platform/FileWatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>

namespace velmora {

namespace {

// Over QFileSystemWatcher, which loses a file that is removed or replaced by a rename (as safe
// writers and the command line's set do): each change puts the files back under watch. Their
// folders are watched too, so a file that appears (a category file made beside the form) is seen.
class SystemFileWatcher : public FileWatcher {
public:
    SystemFileWatcher() {
        connect(&m_watcher, &QFileSystemWatcher::fileChanged, this,
                [this](const QString &fileName) { changed({fileName}); });
        connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
                [this](const QString &folder) {
                    QStringList inFolder;
                    for (const QString &file : std::as_const(m_files)) {
                        if (QFileInfo(file).absolutePath() == folder)
                            inFolder << file;
                    }
                    changed(inFolder);
                });
    }

    void watch(const QStringList &fileNames) override {
        m_files.clear();
        for (const QString &name : fileNames) {
            if (!name.isEmpty())
                m_files << QFileInfo(name).absoluteFilePath();
        }
        m_files.removeDuplicates();
        const QStringList old = m_watcher.files() + m_watcher.directories();
        if (!old.isEmpty())
            m_watcher.removePaths(old);
        rewatch();
    }

    QStringList watched() const override { return m_files; }

private:
    void rewatch() {
        QStringList paths;
        for (const QString &file : std::as_const(m_files)) {
            const QFileInfo info(file);
            if (info.isFile() && !m_watcher.files().contains(file))
                paths << file;
            if (info.dir().exists() && !m_watcher.directories().contains(info.absolutePath()))
                paths << info.absolutePath();
        }
        paths.removeDuplicates();
        if (!paths.isEmpty())
            m_watcher.addPaths(paths);
    }

    void changed(const QStringList &files) {
        rewatch();
        for (const QString &file : files)
            Q_EMIT fileChanged(file);
    }

    QFileSystemWatcher m_watcher;
    QStringList m_files;
};

} // namespace

std::unique_ptr<FileWatcher> FileWatcher::create() {
    return std::make_unique<SystemFileWatcher>();
}

} // namespace velmora
