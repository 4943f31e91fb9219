#pragma once

#include <QString>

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
// Writes safely; raises FileCreateError when it cannot.
void saveOpenForm(const QString &lastFile, const QString &formFile);
// The name kept beside lastFile; empty when none is kept or it cannot be read.
QString openForm(const QString &lastFile);
} // namespace LastFileLocation

} // namespace velmora
