/*
 * Runs the two kinds of commit over the same steps: sync all the files, mark the journal, rename,
 * finish the journal, discard what is left. commit() judges each file on its own, while
 * commitAll() gives up before the first rename when a sync or the journal fails.
 */
#include "platform/FileBatch.h"

// How a batch is committed; adding, waiting for the disk and the rename are the build's own
// (FilesPosix.cpp or FilesQt.cpp).

namespace velmora {

bool FileBatch::add(const QString &fileName, const QByteArray &bytes, QString *reason) {
    return add(
        fileName, [&bytes](const Sink &sink) { sink(bytes.constData(), bytes.size()); }, reason);
}

QList<bool> FileBatch::commit() {
    const QStringList failures = syncAll();
    QList<bool> done;
    done.reserve(failures.size());
    const QString journal = beginPlacing();
    // The order of the tests matters: place() is not reached for a file that failed to sync, or
    // when the journal could not be marked.
    for (int i = 0; i < failures.size(); ++i)
        done.append(journal.isEmpty() && failures.at(i).isEmpty() &&
                    place(*m_files[std::size_t(i)]).isEmpty());
    endPlacing();
    discard();
    return done;
}

int FileBatch::commitAll(QString *reason, QList<Failure> *notPlaced) {
    const QStringList failures = syncAll();
    for (int i = 0; i < failures.size(); ++i) {
        if (failures.at(i).isEmpty())
            continue;
        if (reason)
            *reason = failures.at(i);
        discard();
        return i;
    }
    if (const QString failure = beginPlacing(); !failure.isEmpty()) {
        if (reason)
            *reason = failure;
        discard();
        // A journal failure belongs to no single file, so index 0 stands for it.
        return 0;
    }
    for (int i = 0; i < count(); ++i) {
        const QString failure = place(*m_files[std::size_t(i)]);
        if (!failure.isEmpty() && notPlaced)
            notPlaced->append({i, failure});
    }
    endPlacing();
    discard();
    return -1;
}

} // namespace velmora
