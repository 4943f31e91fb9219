/*
 * Writes a set of files as one unit and records the outcome in a Report. Callers register inputs,
 * targets and removals first, then run check() and write(), or commit(), which runs both and
 * throws on failure. Ordinary targets are staged in a FileBatch and placed together at the end;
 * streams cannot be staged, so they are written between those two steps. write() does not repeat
 * the comparison of names, so it relies on check() having passed. With a journal set, cutOff() and
 * recover() can deal with a run that was stopped.
 */
#include "document/Outputs.h"

#include "platform/Errors.h"
#include "platform/FileBatch.h"
#include "platform/Files.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>

namespace velmora::UseCases {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(Outputs)
};

// A file of the set not written, with the system's reason: the error box's message and reason
// as the file layer gave them ("Cannot create file x: Permission denied", "Cannot write to
// standard output: Broken pipe").
class NotWrittenError : public PlatformError, public FileFailure {
public:
    // Fills both bases, so a handler can catch the error as a PlatformError and still get the
    // reason through FileFailure.
    NotWrittenError(const QString &message, const QString &reason)
        : PlatformError(message), FileFailure(reason) {}
};

// What tells two names of one file apart from others, as Files::sameFile tells it: the name
// once the folders' links are resolved, and for a file that is there which file it is (a hard
// link too).
struct Identity {
    // Set for a file that is not there yet too, which is how two new targets are compared.
    QString name;
    QByteArray inode; // empty: no such file
};

// The folders map is a cache the caller keeps across calls, so names in one folder share the work
// of resolving its links.
Identity identityOf(const QString &fileName, QHash<QString, QString> &folders) {
    Identity identity{Files::nameIdentity(fileName, &folders), QByteArray()};
    const Files::Status status = Files::status(fileName);
    if (status.exists())
        identity.inode = QByteArray::number(status.device) + ':' +
                         QByteArray::number(status.inode);
    return identity;
}

QString overInput(const QString &target) {
    return Texts::tr("%1 is a file this run reads and is not written over").arg(target);
}

Report::NotWritten cannotCreate(const QString &fileName, const QString &reason) {
    // The exception is built only for its wording and is not thrown.
    return {fileName, FileCreateError(fileName).message(), reason};
}

// Why a target cannot be written, or nothing when it can; sets exists when it is there.
QString whyNot(const QString &target, bool &exists) {
    const Files::Status info = Files::status(target);
    exists = info.exists();
    if (exists) {
        if (info.kind == Files::Kind::Folder)
            return FileFailure::ofError(EISDIR);
        if (info.kind == Files::Kind::Pipe)
            return Texts::tr("it is a named pipe, which is written into, never replaced");
        if (info.kind == Files::Kind::Special)
            return Texts::tr("it is not a file: a named pipe, a device or a socket");
        if (info.kind != Files::Kind::Regular)
            return Texts::tr("it is a device or socket, not a file");
        // Files::writable() and canMakeFilesIn() return an error number, with 0 meaning that
        // nothing stands in the way.
        if (const int error = Files::writable(target))
            return FileFailure::ofError(error);
    } else if (info.error != ENOENT) {
        return FileFailure::ofError(info.error); // a folder on the way is a file, a loop, ...
    }
    // The folder that takes the temporary file, or the nearest one there to be made in.
    QFileInfo folder(QFileInfo(target).absolutePath());
    // Climbs to the nearest folder that exists: for /a/b/c/x.frm with only /a present it passes
    // /a/b/c and /a/b and stops at /a. A dangling link stops the climb as well, as no folder can
    // be made under that name, and the root stops it because it is its own parent.
    while (!folder.exists() && !folder.isSymLink() && folder.path() != folder.filePath())
        folder.setFile(folder.path());
    const Files::Status folderInfo = Files::status(folder.filePath());
    if (!folderInfo.exists())
        return FileFailure::ofError(folderInfo.error);
    if (folderInfo.kind != Files::Kind::Folder)
        return FileFailure::ofError(ENOTDIR);
    if (const int error = Files::canMakeFilesIn(folder.filePath()))
        return FileFailure::ofError(error);
    return QString();
}

// Makes the folder and its parents where missing, outermost first; those made are appended.
// Raises CannotCreateFile for the folder that cannot be made.
void makeFolders(const QString &folder, QStringList &made) {
    QStringList missing;
    for (QFileInfo info(folder); !info.exists() && !info.isSymLink();
         info = QFileInfo(info.path())) {
        // Prepending puts parents before children: for /a/b/c with only /a present the list
        // becomes /a/b, /a/b/c.
        missing.prepend(info.filePath());
        if (info.path() == info.filePath())
            break;
    }
    for (const QString &name : std::as_const(missing)) {
        // EEXIST means that the folder appeared since the scan. That is fine for the run, but the
        // folder is left out of made so that a later cleanup does not remove it.
        const int error = Files::makeFolder(name);
        if (error == 0)
            made << name;
        else if (error != EEXIST)
            throw CannotCreateFile(name, FileFailure::ofError(error));
    }
}

void removeFolders(const QStringList &made) {
    // Goes backwards, innermost folder first, since a parent can be removed only once its children
    // are gone.
    for (auto it = made.crbegin(); it != made.crend(); ++it)
        Files::removeFolder(*it);
}

} // namespace

void Outputs::reads(const QString &fileName) {
    // An empty name or a standard stream is no file that a target could overwrite, so it is
    // dropped.
    if (!fileName.isEmpty() && !TextFile::isStandardStream(fileName))
        m_reads << fileName;
}

void Outputs::add(const QString &target, const QByteArray &bytes) {
    // The lambda holds its own QByteArray, so the data is still there when write() runs the
    // producer later.
    add(target, [bytes](const FileBatch::Sink &sink) { sink(bytes.constData(), bytes.size()); });
}

void Outputs::add(const QString &target, const FileBatch::Producer &produce) {
    // The two lists are parallel: the producer at index i makes the bytes of target i, so they
    // must grow together.
    m_targets << target;
    m_producers << produce;
}

void Outputs::remove(const QString &target) {
    // Only noted here; write() deals with removals after the new files are in place, and check()
    // does not look at them.
    m_removals << target;
}

void Outputs::journalBeside(const QString &formFile) {
    if (!formFile.isEmpty() && !TextFile::isStandardStream(formFile))
        m_journal = journalFor(formFile);
}

QString Outputs::writesOverInput(const QStringList &targets, const QStringList &reads) {
    // Compares as check() does but needs no Outputs object, and it stops at the first clash. Empty
    // names and standard streams are skipped on both sides.
    QHash<QString, QString> folders;
    QSet<QString> readNames;
    QSet<QByteArray> readInodes;
    for (const QString &read : reads) {
        if (read.isEmpty() || TextFile::isStandardStream(read))
            continue;
        const Identity identity = identityOf(read, folders);
        readNames.insert(identity.name);
        if (!identity.inode.isEmpty())
            readInodes.insert(identity.inode);
    }
    for (const QString &target : targets) {
        if (target.isEmpty() || TextFile::isStandardStream(target))
            continue;
        const Identity identity = identityOf(target, folders);
        if (readNames.contains(identity.name) ||
            (!identity.inode.isEmpty() && readInodes.contains(identity.inode)))
            return overInput(target);
    }
    return QString();
}

QString Outputs::journalFor(const QString &formFile) {
    // The absolute path makes the journal's place independent of the working directory at the time
    // of the call. The suffix follows the full name, so site.frm gives site.frm.journal.
    return QFileInfo(formFile).absoluteFilePath() + QStringLiteral(".journal");
}

QString Outputs::cutOff(const QString &formFile) {
    // journalFound() reports through this flag how far the stopped run had come, which picks
    // between the two messages. Nothing is repaired here; that is left to recover().
    bool placing = false;
    if (formFile.isEmpty() || !FileBatch::journalFound(journalFor(formFile), &placing))
        return QString();
    return placing ? Texts::tr("A run that wrote the files of %1 was stopped while it put them "
                               "in place: some are new, some old (%2 tells which)")
                         .arg(QFileInfo(formFile).fileName(), journalFor(formFile))
                   : Texts::tr("A run that wrote the files of %1 was stopped before it put them "
                               "in place: its temporary files are still there (%2 names them)")
                         .arg(QFileInfo(formFile).fileName(), journalFor(formFile));
}

QString Outputs::recover(const QString &formFile) {
    if (formFile.isEmpty() || TextFile::isStandardStream(formFile))
        return QString();
    const FileBatch::Recovery recovery = FileBatch::recover(journalFor(formFile));
    using Outcome = FileBatch::Recovery::Outcome;
    if (recovery.outcome == Outcome::None)
        return QString();
    // Tested before the kind of outcome, or a recovery that failed halfway would be announced as
    // finished or undone.
    if (!recovery.failure.isEmpty())
        return Texts::tr("A run that wrote the files of %1 was stopped part of the way; they "
                         "could not all be put right: %2")
            .arg(QFileInfo(formFile).fileName(), recovery.failure);
    if (recovery.outcome == Outcome::Finished)
        return Texts::tr("A run that wrote the files of %1 was stopped while it put them in "
                         "place; it is finished now: %n file(s) put in place.",
                         nullptr, int(recovery.targets.size()))
            .arg(QFileInfo(formFile).fileName());
    return Texts::tr("A run that wrote the files of %1 was stopped before it put them in place; "
                     "every file is as it was, and its %n temporary file(s) are removed.",
                     nullptr, int(recovery.targets.size()))
        .arg(QFileInfo(formFile).fileName());
}

void Outputs::commit() {
    Report report;
    // A failed check() has put its reasons into notWritten, so write() is skipped and the code
    // below throws. Only the first entry reaches the caller, and a refusal goes before a file that
    // was not written.
    if (check(report) && report.refusals.isEmpty())
        write(report);
    if (!report.refusals.isEmpty())
        throw PlatformError(report.refusals.constFirst());
    if (!report.notWritten.isEmpty()) {
        const Report::NotWritten &first = report.notWritten.constFirst();
        if (first.reason.isEmpty())
            throw PlatformError(first.message);
        throw NotWrittenError(first.message, first.reason);
    }
}

bool Outputs::writtenInto(const QString &target) const {
    // With m_streams off no target counts as a stream, so a named pipe goes on to whyNot() and is
    // refused there.
    return m_streams &&
           (TextFile::isStandardStream(target) || Files::status(target).isStream());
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
    // A bad target clears this but does not end the loop, so one call reports the troubles of all
    // targets.
    bool ok = true;
    for (int i = 0; i < m_targets.size(); ++i) {
        const QString &target = m_targets.at(i);
        const auto refuse = [&](const QString &message, const QString &reason = QString()) {
            report.notWritten.append({target, message, reason});
            ok = false;
        };
        if (TextFile::isStandardStream(target) && writtenInto(target))
            continue; // standard output is no file a run reads
        const Identity identity = identityOf(target, folders);
        const bool hasInode = !identity.inode.isEmpty();
        if (readNames.contains(identity.name) || (hasInode && readInodes.contains(identity.inode))) {
            refuse(overInput(target));
            continue;
        }
        // The name catches a.frm given again as ./a.frm, even if it does not exist yet; the inode
        // catches two hard links to one file.
        if (targetNames.contains(identity.name) ||
            (hasInode && targetInodes.contains(identity.inode))) {
            refuse(Texts::tr("%1 is written once already in this run").arg(target));
            continue;
        }
        // Noted before whyNot() runs, so a repeated target is reported as such even when the first
        // mention cannot be written.
        targetNames.insert(identity.name);
        if (hasInode)
            targetInodes.insert(identity.inode);
        // A pipe is compared with the other names above but must skip whyNot(), which would refuse
        // it.
        if (writtenInto(target))
            continue;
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
    // The report may arrive with entries from earlier steps, so only those added from here on
    // count as failures of this write.
    const qsizetype failuresBefore = report.notWritten.size();
    const auto failed = [&report, failuresBefore] {
        return report.notWritten.size() > failuresBefore;
    };
    // Collects the folders this run creates, so that a failure can take them away again.
    QStringList made;
    try {
        for (const QString &target : std::as_const(m_targets)) {
            if (m_makeFolders)
                makeFolders(QFileInfo(target).absolutePath(), made);
        }
    } catch (const CannotCreateFile &error) {
        removeFolders(made);
        // The target's name is left empty because a folder failed; the message comes from the
        // error for that folder.
        report.notWritten.append(
            {QString(), error.message(), static_cast<const FileFailure &>(error).reason()});
        return;
    }
    QList<FileBatch::Failure> notPlaced;
    {
        // The batch lives in its own block so that it is destroyed before removeFolders() is
        // reached below: a new folder still holding temporary files could not be removed.
        FileBatch batch;
        if (!m_journal.isEmpty())
            batch.keepJournal(m_journal);
        QList<int> direct;
        for (int i = 0; i < m_targets.size(); ++i) {
            if (writtenInto(m_targets.at(i))) {
                direct << i;
                continue;
            }
            QString reason;
            if (!batch.add(m_targets.at(i), m_producers.at(i), &reason)) {
                report.notWritten.append(cannotCreate(m_targets.at(i), reason));
                // One file that cannot be staged fails the whole set, so the rest are not tried.
                break;
            }
        }
        // What cannot be taken back is written once the files are staged whole.
        for (int i : std::as_const(direct)) {
            // Bytes sent to a stream cannot be called back, so a failure in staging or in an
            // earlier stream stops the remaining ones.
            if (failed())
                break;
            try {
                TextFile::writeFile(m_targets.at(i), m_producers.at(i));
            } catch (const PlatformError &error) {
                const auto *failure = dynamic_cast<const FileFailure *>(&error);
                report.notWritten.append(
                    {m_targets.at(i), error.message(), failure ? failure->reason() : QString()});
            }
        }
        // The last chance to stop the run: a non-empty text from the callback is the reason and
        // lands in refusals. The stream targets have had their bytes by this time.
        if (!failed() && m_beforePlacing) {
            const QString stop = m_beforePlacing();
            if (!stop.isEmpty()) {
                report.refusals << stop;
                // The batch is still in scope at this return, so its temporary files are discarded
                // explicitly before their folders are removed.
                batch.discard();
                removeFolders(made);
                return;
            }
        }
        if (!failed()) {
            QString reason;
            // A result of 0 or more means that the commit failed as a whole. A negative one means
            // that it went through, with single files that could not be placed listed in
            // notPlaced. The int hides the lambda of the same name inside this block.
            const int failed = batch.commitAll(&reason, &notPlaced);
            if (failed >= 0)
                report.notWritten.append(cannotCreate(m_targets.at(failed), reason));
        }
        // A batch left uncommitted removes its temporary files here.
    }
    // Leaving here also skips the removals, so old files are not deleted when their replacements
    // did not arrive.
    if (failed()) {
        removeFolders(made);
        return;
    }
    // Starts with all targets marked as placed, streams included, and the loop clears those that
    // the commit listed.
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
    for (const QString &gone : std::as_const(m_removals)) {
        // The link itself is examined, not its target, so a symbolic link is left alone, as are
        // folders and names that no longer exist.
        if (Files::status(gone, Files::Links::NotFollowed).kind == Files::Kind::Regular)
            Files::removeFile(gone);
    }
}

} // namespace velmora::UseCases
