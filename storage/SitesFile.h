#pragma once

#include "model/KeyValueText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// The sites a facts form NAME.frm remembers, in NAME.sites beside it: plain UTF-8, one setting a
// line, "#" at the start of a line makes it a comment (only there: a path may hold one), paths
// relative to the .sites file:
//   folder=texts                 where the site texts go
//   pad=texts/pad_file.xml       the PAD file written with them (optional)
//   layout=sites/download-a.frm  one line per site, in order
//   installer=../dist/tool-{{AppVersion}}.zip   the installer a release takes its size from
//                                (optional; placeholders are replaced over the release's facts)
//   size=3400000                 the installer's exact size in bytes, kept by the last release
//                                (written by it): the PAD file takes it while the size line
//                                still says what the release wrote for it
//   appstream=texts/example.zorvel.Tool.metainfo.xml   the AppStream file written with them
//                                (optional; an existing one gains the release)
//   winget=manifests             the folder of the winget manifest written with them (optional)
struct Sites {
    // A line of the file that was not taken, and why.
    using Warning = FileWarning;

    // Absolute, cleaned paths; empty when not set.
    QString folder;
    QString padFile;
    QStringList layouts; // in order, each once
    // The installer's path, absolute, its placeholders kept as typed.
    QString installer;
    QString appStream;    // the AppStream metainfo file; empty: none
    QString wingetFolder; // the folder of the winget manifest; empty: none
    // The last release's installer in bytes; -1: none kept.
    qint64 installerBytes = -1;
    bool operator==(const Sites &other) const {
        return folder == other.folder && padFile == other.padFile && layouts == other.layouts &&
               installer == other.installer && installerBytes == other.installerBytes &&
               appStream == other.appStream && wingetFolder == other.wingetFolder;
    }
};

namespace SitesFile {

// "facts.sites" beside "facts.frm".
QString fileFor(const QString &factsFile);

// The file's settings, with the paths made absolute against the folder of the .sites file. A
// line that cannot be taken is a warning (unknown key, no "=", an empty path, a setting or a
// layout given twice: the last folder or pad counts, a layout counts once).
Sites parse(const QByteArray &bytes, const QString &sitesFile,
            QList<Sites::Warning> *warnings = nullptr);
// The file's bytes: folder, pad, installer, appstream, winget, then the layouts, one a line, LF after each; each path relative
// to the folder of the .sites file where it can be (otherwise absolute).
QByteArray write(const Sites &sites, const QString &sitesFile);

struct Loaded {
    bool found = false; // the file is there
    Sites sites;
    QList<Sites::Warning> warnings;
    QStringList missingLayouts; // those of sites.layouts that are no file: kept in the list
};

// A missing file gives no sites and no warning. Raises FileOpenError when the file is there but
// is not a regular file or cannot be read.
Loaded load(const QString &fileName);

// The file's bytes with size= set to bytes, every other line (comments too) as it was.
QByteArray withInstallerBytes(const QByteArray &fileBytes, qint64 bytes);
// The exact size kept in sites while the size line still says what a release wrote for it
// (in the line's own unit); -1 otherwise: the size line as it stands counts.
qint64 exactInstallerBytes(const Sites &sites, const QString &sizeLine);

// Writes safely (a temporary file put in place when complete); raises FileCreateError. Comments
// of the file it replaces are not kept.
void save(const QString &fileName, const Sites &sites);

} // namespace SitesFile
} // namespace velmora
