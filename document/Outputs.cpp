#include "document/Outputs.h"

#include "platform/Errors.h"
#include "storage/FileBatch.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::UseCases {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(Outputs)
};

// What tells two names of one file apart from others: the canonical folder (links resolved)
// with the file name, and for a file that is there its device and inode (a hard link too).
struct Identity {
    QString name;
    QByteArray inode; // empty: no such file
};

Identity identityOf(const QString &fileName, QHash<QString, QString> &folders) {
    const QFileInfo info(fileName);
    const QString path = info.absolutePath();
    auto folder = folders.constFind(path);
    if (folder == folders.cend()) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        folder = folders.insert(path, canonical.isEmpty() ? QDir::cleanPath(path) : canonical);
    }
    Identity identity{*folder + QLatin1Char('/') + info.fileName(), QByteArray()};
    struct stat st {};
    if (::stat(TextFile::encodeName(fileName).constData(), &st) == 0)
        identity.inode = QByteArray::number(quint64(st.st_dev)) + ':' +
                         QByteArray::number(quint64(st.st_ino));
    return identity;
}

Report::NotWritten cannotCreate(const QString &fileName, const QString &reason) {
    return {fileName, FileCreateError(fileName).message(), reason};
}

// Why a target cannot be written, or nothing when it can; sets exists when it is there.
QString whyNot(const QString &target, bool &exists) {
    const QByteArray name = TextFile::encodeName(target);
    struct stat info {};
    exists = ::stat(name.constData(), &info) == 0;
    if (exists) {
        if (S_ISDIR(info.st_mode))
            return FileFailure::ofError(EISDIR);
        if (S_ISFIFO(info.st_mode))
            return Texts::tr("it is a named pipe, which is written into, never replaced");
        if (!S_ISREG(info.st_mode))
            return Texts::tr("it is a device or socket, not a file");
        if (::access(name.constData(), W_OK) != 0)
            return FileFailure::ofError(errno);
    } else if (errno != ENOENT) {
        return FileFailure::ofError(errno); // a folder on the way is a file, a loop, ...
    }
    // The folder that takes the temporary file, or the nearest one there to be made in.
    QFileInfo folder(QFileInfo(target).absolutePath());
    while (!folder.exists() && !folder.isSymLink() && folder.path() != folder.filePath())
        folder.setFile(folder.path());
    const QByteArray folderName = TextFile::encodeName(folder.filePath());
    struct stat folderInfo {};
    if (::stat(folderName.constData(), &folderInfo) != 0)
        return FileFailure::ofError(errno);
    if (!S_ISDIR(folderInfo.st_mode))
        return FileFailure::ofError(ENOTDIR);
    if (::access(folderName.constData(), W_OK | X_OK) != 0)
        return FileFailure::ofError(errno);
    return QString();
}

// Makes the folder and its parents where missing, outermost first; those made are appended.
// Raises CannotCreateFile for the folder that cannot be made.
void makeFolders(const QString &folder, QStringList &made) {
    QStringList missing;
    for (QFileInfo info(folder); !info.exists() && !info.isSymLink();
         info = QFileInfo(info.path())) {
        missing.prepend(info.filePath());
        if (info.path() == info.filePath())
            break;
    }
    for (const QString &name : std::as_const(missing)) {
        if (::mkdir(TextFile::encodeName(name).constData(), 0777) == 0)
            made << name;
        else if (errno != EEXIST)
            throw CannotCreateFile(name, FileFailure::ofError(errno));
    }
}

void removeFolders(const QStringList &made) {
    for (auto it = made.crbegin(); it != made.crend(); ++it)
        ::rmdir(TextFile::encodeName(*it).constData());
}

} // namespace

void Outputs::reads(const QString &fileName) {
    if (!fileName.isEmpty() && !TextFile::isStandardStream(fileName))
        m_reads << fileName;
}

void Outputs::add(const QString &target, const QByteArray &bytes) {
    m_targets << target;
    m_bytes << bytes;
}

bool Outputs::check(Report &report) const {
    // Each folder's links are resolved once: the files of a run share a folder or two.
    QHash<QString, QString> folders;
    QSet<QString> readNames;
    QSet<QByteArray> readInodes;
    for (const QString &read : m_reads) {
        const Identity identity = identityOf(read, folders);
        readNames.insert(identity.name);
        if (!identity.inode.isEmpty())
            readInodes.insert(identity.inode);
    }
    QSet<QString> targetNames;
    QSet<QByteArray> targetInodes;
    bool ok = true;
    for (int i = 0; i < m_targets.size(); ++i) {
        const QString &target = m_targets.at(i);
        const auto refuse = [&](const QString &message, const QString &reason = QString()) {
            report.notWritten.append({target, message, reason});
            ok = false;
        };
        const Identity identity = identityOf(target, folders);
        const bool hasInode = !identity.inode.isEmpty();
        if (readNames.contains(identity.name) || (hasInode && readInodes.contains(identity.inode))) {
            refuse(Texts::tr("%1 is a file this run reads and is not written over").arg(target));
            continue;
        }
        if (targetNames.contains(identity.name) ||
            (hasInode && targetInodes.contains(identity.inode))) {
            refuse(Texts::tr("%1 is written once already in this run").arg(target));
            continue;
        }
        targetNames.insert(identity.name);
        if (hasInode)
            targetInodes.insert(identity.inode);
        bool exists = false;
        const QString reason = whyNot(target, exists);
        if (!reason.isEmpty()) {
            report.notWritten.append(cannotCreate(target, reason));
            ok = false;
        } else if (exists) {
            report.toReplace << target;
        }
    }
    return ok;
}

void Outputs::write(Report &report) {
    const qsizetype failuresBefore = report.notWritten.size();
    const auto failed = [&report, failuresBefore] {
        return report.notWritten.size() > failuresBefore;
    };
    QStringList made;
    try {
        for (const QString &target : std::as_const(m_targets))
            makeFolders(QFileInfo(target).absolutePath(), made);
    } catch (const CannotCreateFile &error) {
        removeFolders(made);
        report.notWritten.append(
            {QString(), error.message(), static_cast<const FileFailure &>(error).reason()});
        return;
    }
    QList<FileBatch::Failure> notPlaced;
    {
        FileBatch batch;
        for (int i = 0; i < m_targets.size(); ++i) {
            QString reason;
            if (!batch.add(m_targets.at(i), m_bytes.at(i), &reason)) {
                report.notWritten.append(cannotCreate(m_targets.at(i), reason));
                break;
            }
        }
        if (!failed()) {
            QString reason;
            const int failed = batch.commitAll(&reason, &notPlaced);
            if (failed >= 0)
                report.notWritten.append(cannotCreate(m_targets.at(failed), reason));
        }
        // A batch left uncommitted removes its temporary files here.
    }
    if (failed()) {
        removeFolders(made);
        return;
    }
    QList<bool> placed(m_targets.size(), true);
    for (const FileBatch::Failure &failure : std::as_const(notPlaced)) {
        placed[failure.index] = false;
        report.notWritten.append({m_targets.at(failure.index),
                                  Texts::tr("%1 is not put in place; the other files of this "
                                            "run are")
                                      .arg(m_targets.at(failure.index)),
                                  failure.reason});
    }
    for (int i = 0; i < m_targets.size(); ++i) {
        if (placed.at(i))
            report.written << m_targets.at(i);
    }
}

} // namespace velmora::UseCases
