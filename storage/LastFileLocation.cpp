#include "storage/LastFileLocation.h"

#include "storage/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>

namespace velmora {

namespace {

QString withSlash(const QString &folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

bool canCreateFilesIn(const QString &folder) {
    // An empty name would mean the current folder to QDir.
    if (folder.isEmpty())
        return false;
    // Created exclusively under a name of its own, so no file of the user's is touched; the
    // destructor removes it.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".velmora-probe-XXXXXX")));
    return probe.open();
}

QString lastFileFolder(const QString &programFolder, const QString &dataFolder) {
    if (canCreateFilesIn(programFolder) || dataFolder.isEmpty())
        return withSlash(programFolder);
    QDir().mkpath(dataFolder);
    return withSlash(dataFolder);
}

namespace LastFileLocation {

namespace {
QString besideLastFile(const QString &lastFile, const QString &suffix) {
    const QFileInfo info(lastFile);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + suffix;
}
QString openFormNameFile(const QString &lastFile) {
    return besideLastFile(lastFile, QStringLiteral(".path"));
}
} // namespace

QString openFormFile(const QString &lastFile) {
    return openFormNameFile(lastFile);
}

QByteArray openFormBytes(const QString &formFile) {
    return formFile.toUtf8();
}

QString openForm(const QString &lastFile) {
    QFile file(openFormNameFile(lastFile));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return QString();
    // One name, never a long text.
    return QString::fromUtf8(file.read(4096));
}

QString stampsFile(const QString &lastFile) {
    return besideLastFile(lastFile, QStringLiteral(".stamps"));
}

QByteArray stampsBytes(const FileStamp &form, const FileStamp &categories) {
    return form.toLine() + '\n' + categories.toLine() + '\n';
}

QPair<FileStamp, FileStamp> stamps(const QString &lastFile, const QString &formFile,
                                   const QString &categoryFile) {
    QFile file(besideLastFile(lastFile, QStringLiteral(".stamps")));
    if (!TextFile::openRegularFile(file, file.fileName()))
        return {};
    const QByteArrayList lines = file.read(4096).split('\n');
    return {FileStamp::fromLine(formFile, lines.value(0)),
            FileStamp::fromLine(categoryFile, lines.value(1))};
}

} // namespace LastFileLocation

namespace {

// How many autosaves side by side are looked for: more windows than that share the last one's
// name without a lock.
constexpr int MostAutosaves = 99;

QString lockNameOf(const QString &autosave) {
    const QFileInfo info(autosave);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".lock");
}

// A lock on an autosave; only a lock whose window is no longer running counts as stale, however
// old it is.
std::unique_ptr<QLockFile> lockOf(const QString &autosave) {
    auto lock = std::make_unique<QLockFile>(lockNameOf(autosave));
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

AutosaveSlot::AutosaveSlot(const QString &folder) : m_folder(withSlash(folder)) {
    for (int n = 1; n <= MostAutosaves; ++n) {
        const QString name = nameOf(m_folder, n);
        std::unique_ptr<QLockFile> lock = lockOf(name);
        if (lock->tryLock(0)) {
            m_fileName = name;
            m_lock = std::move(lock);
            return;
        }
        // A folder where no lock can be made keeps the one autosave, as before locks.
        if (lock->error() != QLockFile::LockFailedError)
            break;
    }
    m_fileName = nameOf(m_folder, 1);
}

AutosaveSlot::~AutosaveSlot() = default;

bool AutosaveSlot::isLocked() const {
    return m_lock && m_lock->isLocked();
}

QString AutosaveSlot::nameOf(const QString &folder, int n) {
    return withSlash(folder) +
           (n == 1 ? QStringLiteral("LastFile.frm") : QStringLiteral("LastFile-%1.frm").arg(n));
}

QStringList AutosaveSlot::reachable() const {
    return scan(nullptr);
}

bool AutosaveSlot::onlyOthersHeld() const {
    bool held = false;
    return scan(&held).isEmpty() && held;
}

QStringList AutosaveSlot::scan(bool *heldByOthers) const {
    static const QRegularExpression autosaveName(QStringLiteral("^LastFile(-[0-9]+)?\\.frm$"));
    QList<QFileInfo> found;
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QStringLiteral("LastFile*.frm")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files) {
        if (!autosaveName.match(file.fileName()).hasMatch())
            continue;
        const QString name = m_folder + file.fileName();
        if (name != m_fileName) {
            // Held by a running window: its work is its own.
            std::unique_ptr<QLockFile> lock = lockOf(name);
            if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError) {
                if (heldByOthers)
                    *heldByOthers = true;
                continue;
            }
        }
        found << file;
    }
    std::stable_sort(found.begin(), found.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() > b.lastModified();
    });
    QStringList names;
    for (const QFileInfo &file : std::as_const(found))
        names << m_folder + file.fileName();
    return names;
}

bool AutosaveSlot::takeOver(const QString &fileName) {
    if (fileName == m_fileName)
        return true;
    std::unique_ptr<QLockFile> lock = lockOf(fileName);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    m_fileName = fileName;
    return true;
}

} // namespace velmora
