#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora {

// Writes many files safely with one wait for the disk instead of one per file. Each file's bytes
// go to a temporary file beside it at once, and the disk starts writing them; commit() waits
// until all are on the disk and then puts each in place. A file is either replaced whole or left
// as it was, and one that fails does not stop the others. A batch that is not committed leaves
// no temporary file behind.
class FileBatch {
public:
    FileBatch() = default;
    FileBatch(const FileBatch &) = delete;
    FileBatch &operator=(const FileBatch &) = delete;
    ~FileBatch();

    // Writes the bytes to a temporary file beside fileName (a link is followed to the file it
    // names, and an existing file keeps its access rights); false, with nothing left behind,
    // when that cannot be done or the file may not be written.
    // With reason, why it failed in the system's words ("No space left on device") is given.
    bool add(const QString &fileName, const QByteArray &bytes, QString *reason = nullptr);
    int count() const { return int(m_files.size()); }

    // Waits until every temporary file is on the disk and puts each in place of its file, in
    // the order they were added. Whether each one was put in place, in that order; the batch is
    // empty afterwards.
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

private:
    struct File {
        QByteArray temporary; // the name, encoded for the system
        QByteArray target;
        int fd = -1;
        QByteArray bytes; // where files are written one by one at commit
    };
    void discard(File &file);
    // Waits for every file; whether each is on the disk, and the errno of each that is not.
    QList<int> syncAll();

    QList<File> m_files;
};

} // namespace velmora
