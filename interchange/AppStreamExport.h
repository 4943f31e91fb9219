#pragma once

#include "interchange/PadExport.h"
#include "model/Facts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The AppStream metainfo file of a desktop application, written from the facts: a new file, or a
// new release spliced into a file the author keeps. Which line feeds which element is the table
// of the AppStream reader, read the other way: what is written reads back as the same facts.
namespace velmora::AppStream {

// The categories of the lines of pages "Another" the file takes its facts from.
constexpr const char *IdLine = "AppStream ID";
constexpr const char *LicenseLine = "License";
constexpr const char *ChangesLine = "Changes";
constexpr const char *BugTrackerLine = "Bug Tracker";
constexpr const char *HelpLine = "Help";
constexpr const char *DonationLine = "Donation";
constexpr const char *SourceCodeLine = "Source Code";

// The licence of the metainfo file itself when no other is set: the one software centres take
// from any author.
QString defaultMetadataLicense();
// The licences AppStream takes for a metainfo file (a file whose licence is any other is refused).
QStringList metadataLicenses();

struct Options {
    QString metadataLicense = defaultMetadataLicense();
};

// The component ID: the "AppStream ID" line, else made in reverse-DNS form from the host of the
// company's home page (line 11) without "www." and the name (line 25), each part made of
// letters, digits and "_" ("https://www.zorvel.example/" and "Tool Box" give
// "example.zorvel.ToolBox"). madeUp tells which; empty when there is no ID line and no host or
// name to make one from.
QString componentId(const Facts &facts, bool *madeUp = nullptr);

// The release date of the facts (line 35) as YYYY-MM-DD; empty when the line holds no whole date.
QString releaseDate(const Facts &facts);

// A new metainfo file of a desktop application, UTF-8, two blanks an indent: id, metadata and
// project licence, name, summary, description (each line of the Description a paragraph, lines
// that start with "- " or "* " the items of a list), the launchable desktop entry (ID.desktop),
// developer name, the web addresses (home page, bug tracker, help, donation, source code), the
// screenshot, the release (version, date, the "Changes" line as its description) and a content
// rating with nothing to declare. An element whose fact is empty is left out.
QByteArray write(const Facts &facts, const Options &options = {});

// Every rule the file written from the facts breaks where a software centre's check would refuse
// it: no ID, name, summary, description, licence, version or date; an ID that is no reverse-DNS
// name; a licence that is no SPDX expression; a metadata licence AppStream does not take.
QList<RuleBreak> checkRules(const Facts &facts, const Options &options = {});

// Notes for the report: the ID made from the web address and the name, when it was.
QStringList notes(const Facts &facts);

// The bytes of an existing metainfo file with the facts' release added to its <releases> (made
// when the file has none) and every other byte as it was: its translations, screenshots,
// comments and layout. The release goes in newest first: at the top for a version newer than
// all there, else before the first of a lower version. A release of the same version already
// there is made anew where it stands, so that it is listed once. Raises FactsFileError for a file that is no metainfo file or not well-formed, and
// PlatformError for one that is not UTF-8. replaced tells whether a release was taken out.
QByteArray addRelease(const QByteArray &existing, const QString &fileName, const Facts &facts,
                      bool *replaced = nullptr);

} // namespace velmora::AppStream
