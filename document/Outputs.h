#pragma once

#include "document/Report.h"

#include "platform/FileBatch.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velmora::UseCases {

// The files one run writes, all or nothing: the one path by which every command that writes a
// form or the files of a release puts them in place. check() looks at every target before
// anything is written: none may be a file the run reads, none may be named twice, none may be a
// folder, a pipe or a device, each must be writable and its folder makeable. write() then makes
// the missing folders, writes every file to a temporary file beside its target, looks once more
// that what the run read is still as it was read, waits once until the disk holds them all and
// only then puts them all in place. A failure before that point removes the temporary files and
// the folders it made: every file stays as it was. With a journal (beside the form the run
// changes) a kill cannot mix old and new files either: the next run that opens the form finishes
// or undoes the set (recover).
class Outputs {
public:
    // A file the run reads: no output is written over it.
    void reads(const QString &fileName);
    void add(const QString &target, const QByteArray &bytes);
    // A file made while it is written, a piece at a time (a large form).
    void add(const QString &target, const FileBatch::Producer &produce);
    // A file the set takes away once its files are in place (settings a form no longer has).
    void remove(const QString &target);
    // Standard output ("-"), a named pipe or a device among the targets is written into, after
    // the files are staged and before they are put in place, never replaced; without this they
    // are refused, as a set of files a release puts in place cannot take them back.
    void writeIntoStreams() { m_streams = true; }
    // Whether missing folders of the targets are made (the default) or refused, as a Save of a
    // form into a folder that is not there is.
    void makeMissingFolders(bool make) { m_makeFolders = make; }
    // Keeps the set's journal beside this form (see recover).
    void journalBeside(const QString &formFile);
    // Called once every file is staged, before any is put in place: a text (why the run must
    // stop, such as "the form changed on disk since it was read") stops the run with nothing
    // changed.
    void checkBeforePlacing(std::function<QString()> check) { m_beforePlacing = std::move(check); }
    bool isEmpty() const { return m_targets.isEmpty(); }
    QStringList targets() const { return m_targets; }

    // The one refusal to write over an input, for a run that writes one file where the set's
    // checks do not run (standard output, a pipe): the message for the first target that is one
    // of the files read (by any name: a link, a hard link), or nothing. check() refuses the same
    // targets with the same words.
    static QString writesOverInput(const QStringList &targets, const QStringList &reads);

    // The journal of the sets written beside a form.
    static QString journalFor(const QString &formFile);
    // Finishes or undoes a set that a run beside this form left cut off (killed while its files
    // were put in place, or while they were staged), and says what it did; nothing when all is
    // well.
    static QString recover(const QString &formFile);
    // What recover would do, without doing it; nothing when all is well.
    static QString cutOff(const QString &formFile);

    // check(), then write(), raising the first failure as the error a single save raises
    // (CannotCreateFile with the file and the reason): for the commands that write one form.
    void commit();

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
    QList<FileBatch::Producer> m_producers;
    QStringList m_removals;
    QString m_journal;
    bool m_makeFolders = true;
    bool m_streams = false;
    // Whether the target is written into rather than replaced.
    bool writtenInto(const QString &target) const;
    std::function<QString()> m_beforePlacing;
};

} // namespace velmora::UseCases
