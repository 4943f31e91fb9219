#pragma once

#include "document/Outputs.h"
#include "document/Report.h"
#include "interchange/AppStreamExport.h"
#include "interchange/WingetExport.h"
#include "model/Facts.h"
#include "storage/SitesFile.h"

#include <QStringList>

// The facts for the software centres and the Windows package manager: an AppStream metainfo file
// and a winget manifest, written the way Export PAD writes its file.
namespace velmora::UseCases {

// Export AppStream: a metainfo file of the facts, or (into) the facts' release added to an
// existing one in place, every other byte of it kept. Each rule the file breaks and each
// placeholder left as typed is named; the file is written whole or not at all, and written all
// the same when rules break (under strict the run then fails).
struct AppStreamRequest {
    Facts facts;        // as typed, placeholders kept
    QString output;     // "-": standard output; a named pipe or device is written into
    QString outputName; // the name in messages ("standard output" for -)
    bool into = false;  // output is an existing metainfo file that gains the release
    QStringList factsFiles; // the files the facts are read from: never written over
    QString metadataLicense = AppStream::defaultMetadataLicense();
    bool strict = false;
};

Report exportAppStream(const AppStreamRequest &request);

// Export winget: the three files of the manifest of the facts' version in a folder (made when
// missing), all or none, with the installer's SHA-256 and type. An identifier or locale that
// breaks its rule names no file, so nothing is written then; any other rule broken is named and
// the files written all the same (under strict nothing is written).
struct WingetRequest {
    Facts facts;       // as typed, placeholders kept
    QString installer; // the file the manifest's checksum and type are taken from
    QString folder;
    QStringList factsFiles;
    QString locale = Winget::defaultLocale();
    bool strict = false;
    bool checkOnly = false;
};

Report exportWinget(const WingetRequest &request);

// The manifest's files in the folder, for a release's outputs: their names and bytes and what
// the making found (rules, notes) added to the report. Facts with placeholders replaced. Refuses
// (report.refusals) an identifier or locale that cannot name a file.
struct ManifestFiles {
    QStringList names;
    QList<QByteArray> bytes;
};
ManifestFiles wingetFiles(const Facts &expanded, const Winget::Installer &installer,
                          const QString &folder, const QString &locale, Report &report);

// The AppStream file for a release's outputs: a new file, or the file there with the release
// added when it is a metainfo file already. What the making found goes into the report.
QByteArray appStreamBytes(const Facts &expanded, const QString &file, const QString &metadataLicense,
                          Report &report);

// The release's AppStream file and winget manifest where the form's sites name them
// (appstream=, winget=), made in memory and added to the outputs, from the facts with the
// release's lines set and the release's installer (its checksum and type; the manifest needs
// one: a release without it is refused). A file that cannot be made (an AppStream file there
// that is no metainfo file, an installer that cannot be read) is a file not written.
void addChannelFiles(const Sites &sites, const Facts &facts, const QString &installer,
                     Outputs &outputs, Report &report);

} // namespace velmora::UseCases
