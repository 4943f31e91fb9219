#pragma once

#include "document/Report.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::UseCases {

// The files one run writes, all or nothing. check() looks at every target before anything is
// written: none may be a file the run reads, none may be named twice, none may be a folder, a
// pipe or a device, each must be writable and its folder makeable. write() then makes the
// missing folders, writes every file to a temporary file beside its target, waits until the
// disk holds them all and only then puts them all in place. A failure before that point removes
// the temporary files and the folders it made: every file stays as it was.
class Outputs {
public:
    // A file the run reads: no output is written over it.
    void reads(const QString &fileName);
    void add(const QString &target, const QByteArray &bytes);
    bool isEmpty() const { return m_targets.isEmpty(); }
    QStringList targets() const { return m_targets; }

    // Every target that may not be written goes into report.notWritten, with the reason; the
    // targets that exist and would be replaced into report.toReplace. True when all may be
    // written.
    bool check(Report &report) const;
    // Writes every file, all or nothing (see above): report.written gets each file put in
    // place. A failure before the renames goes into report.notWritten and nothing changes. A
    // rename that fails after others were made (the target became a folder meanwhile, the disk
    // went away) is named in report.notWritten as not put in place; the others stay written.
    void write(Report &report);

private:
    QStringList m_reads;
    QStringList m_targets;
    QList<QByteArray> m_bytes;
};

} // namespace velmora::UseCases
