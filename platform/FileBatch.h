#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace velmora {

// The one safe write, for one file or many: each file's bytes go to a temporary file beside it
// at once (named TARGET.velmora-XXXXXX, so that one left by a killed run is recognised); commit
// waits until the disk holds all of them (one wait for the lot, not one per file) and then puts
// each in place by a rename, and waits once more for the folders that now name them. A file is
// either replaced whole or left as it was. A batch that is not committed leaves no temporary file
// behind.
//
// With a journal, a batch of several files is all or nothing also when the process is killed:
// the journal names each temporary file and its target as it is made; once all are on the disk
// it is marked "placing" and synced, then the files are put in place and the journal removed.
// recover() finishes a batch whose journal says "placing" and undoes one that was still being
// staged (its temporary files removed), so the next run finds every file old or every file new.
//
// The target: a link is followed to the file it names (at most 128 deep), and an existing file
// keeps its access rights. A folder, a named pipe, a device or a socket is refused, and so is an
// existing file that may not be written.
class FileBatch {
public:
    // What follows a target's name in the name of its temporary file.
    static constexpr const char *TemporaryMark = ".velmora-";

    FileBatch();
    FileBatch(const FileBatch &) = delete;
    FileBatch &operator=(const FileBatch &) = delete;
    ~FileBatch();

    // Writes the bytes to a temporary file beside fileName; false, with nothing left behind,
    // when that cannot be done or the file may not be written. With reason, why it failed in
    // the system's words ("No space left on device").
    bool add(const QString &fileName, const QByteArray &bytes, QString *reason = nullptr);

    // A file's bytes in pieces: the producer is called once, with a sink that takes each piece
    // in turn. The sink gives false once the file cannot take more (the disk is full); the
    // producer may stop then, and whatever it still hands over is dropped. The same rules as
    // for whole bytes: false with the reason, and nothing left behind, when a piece cannot be
    // written; the target is refused before the producer is called. A producer that throws
    // leaves nothing behind either.
    using Sink = std::function<bool(const char *data, qint64 size)>;
    using Producer = std::function<void(const Sink &sink)>;
    bool add(const QString &fileName, const Producer &produce, QString *reason = nullptr);
    int count() const { return int(m_files.size()); }

    // Each file on its own: one that fails does not stop the others. Waits until every temporary
    // file is on the disk and puts each in place, in the order they were added. Whether each one
    // was put in place, in that order; the batch is empty afterwards.
    QList<bool> commit();

    // All or nothing: waits until every temporary file is on the disk; when one of them cannot
    // be, none is put in place (every temporary file is removed) and the index of the one that
    // failed is given with the system's reason. Otherwise puts each in place in the order they
    // were added and gives -1; a rename that still fails then (the target turned into a folder
    // meanwhile) is left out, its temporary file removed, and named in notPlaced with its
    // reason. The batch is empty afterwards.
    struct Failure {
        int index = -1;
        QString reason;
    };
    int commitAll(QString *reason, QList<Failure> *notPlaced);

    // Removes every temporary file (and the journal); the targets stay as they were.
    void discard();

    // Keeps a journal in this file while the batch is made and committed (see above); set it
    // before the first add. False where the build cannot keep one (Qt's file classes rename
    // each file as they commit it, so no batch is put in place at one moment there).
    bool keepJournal(const QString &journalFile);
    static bool journalsKept();

    // What recover() found and did with a journal left by a run that did not end.
    struct Recovery {
        enum class Outcome { None, Finished, Undone } outcome = Outcome::None;
        QStringList targets; // put in place (Finished), or left as they were (Undone)
        QString failure;     // a file that could not be put in place or removed, with the reason
    };
    static Recovery recover(const QString &journalFile);
    // Whether a journal is there, and whether it was cut off while placing (else staging).
    static bool journalFound(const QString &journalFile, bool *placing = nullptr);

private:
    struct File;
    // Waits for every file; for each, an empty text when it is on the disk, else why not.
    QStringList syncAll();
    // Puts one synced file in place; an empty text, or why not (its temporary is removed).
    QString place(File &file);
    // Before the first rename: the journal marked "placing" and on the disk; why not, or empty.
    QString beginPlacing();
    // After the renames: the folders that name the files waited for, the journal removed.
    void endPlacing();

    struct Journal;
    std::vector<std::unique_ptr<File>> m_files;
    std::unique_ptr<Journal> m_journal;
};

} // namespace velmora
