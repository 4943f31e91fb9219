#pragma once

#include "storage/FileStamp.h"

#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

namespace velmora {

// Whether a new file can be made in the folder right now. Found out by making one and removing
// it: permission bits do not tell (root writes where they forbid it, a read-only mount forbids
// what they allow).
bool canCreateFilesIn(const QString &folder);

// The folder of LastFile.frm, ending in a slash: the program's own folder when a file can be made
// there, so that a portable copy keeps its autosave beside it; otherwise the user's data folder
// (QStandardPaths::AppLocalDataLocation in the program), created when missing. With no data
// folder at all the program's folder is kept, so that a failing autosave names a real place.
QString lastFileFolder(const QString &programFolder, const QString &dataFolder);

// The form file that was open when LastFile.frm was written is kept beside it, in LastFile.path
// (its absolute name in UTF-8, nothing when the form had no file), so that Open Last File can
// propose it to Save again.
namespace LastFileLocation {
// The file keeping the name, and its bytes, as the autosave writes them with the form.
QString openFormFile(const QString &lastFile);
QByteArray openFormBytes(const QString &formFile);
// The name kept beside lastFile; empty when none is kept or it cannot be read.
QString openForm(const QString &lastFile);
// What the window had read or written of the open form and its category file when lastFile was
// written, in LastFile.stamps beside it (a line each), so that a change made on disk between two
// runs is still found. The file and its bytes, as the autosave writes them with the form.
QString stampsFile(const QString &lastFile);
QByteArray stampsBytes(const FileStamp &form, const FileStamp &categories);
// The stamps kept beside lastFile for these files; a stamp that is not kept is none.
QPair<FileStamp, FileStamp> stamps(const QString &lastFile, const QString &formFile,
                                   const QString &categoryFile);
} // namespace LastFileLocation

// The autosave of one running window. Each window holds a lock (QLockFile) on its own autosave
// for as long as it runs, so two windows started from one folder never write each other's: the
// first takes LastFile.frm (lock LastFile.lock), a window that finds it held takes LastFile-2.frm
// beside it, then LastFile-3.frm, and so on; each with its .col, .site and .path. A lock whose
// window is no longer running (it crashed) is taken over.
class AutosaveSlot {
public:
    // Takes the first autosave in folder (ending in a slash) that no running window holds. When
    // no lock can be made there at all, LastFile.frm is used without one.
    explicit AutosaveSlot(const QString &folder);
    ~AutosaveSlot();
    AutosaveSlot(const AutosaveSlot &) = delete;
    AutosaveSlot &operator=(const AutosaveSlot &) = delete;

    // This window's autosave.
    QString fileName() const { return m_fileName; }
    bool isLocked() const;

    // The autosaves Open Last File may read, newest first: this window's own and those of
    // windows no longer running, as far as they are there.
    QStringList reachable() const;
    // Whether no autosave is reachable and one is held by another window still running: Open
    // Last File then has nothing of this window's to open.
    bool onlyOthersHeld() const;
    // Makes another autosave this window's own (one no running window holds), so that the work
    // read from it goes on being kept there; this window's own is given up. False, and nothing
    // changed, when a running window holds it.
    bool takeOver(const QString &fileName);

    // The name of the n-th autosave in folder: LastFile.frm for 1, LastFile-n.frm after.
    static QString nameOf(const QString &folder, int n);

private:
    // The reachable autosaves, newest first; heldByOthers set when one is held by another.
    QStringList scan(bool *heldByOthers) const;
    QString m_folder;
    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace velmora
