#pragma once

#include "document/Report.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace velmora {
class FormDocument;
}

namespace velmora::UseCases {

// A new release of the open form: its lines set, the texts of the sites the form remembers
// (NAME.sites) and their PAD file written, and the form saved in place with its category file,
// all or nothing.
struct ReleaseRequest {
    // Lines by name or number, as typed: the version ("AppVersion", "26"), the date, any other.
    QList<QPair<QString, QString>> lines;
    // The installer whose size the size line and the PAD file take; empty: the one NAME.sites
    // names with installer= (when installerFromSites), else none.
    QString installer;
    bool installerFromSites = true;
    bool writeSites = true; // the texts of every remembered site and the PAD file
    bool strict = false;
    bool checkOnly = false;
    // The date line becomes this text (none: today, in the format the line has) unless a line
    // sets it; a form whose Line Order has no date line takes none.
    std::optional<QString> date;
    QDate today = QDate::currentDate();
};

// The release's steps, in order: NAME.sites read (a missing one, or one naming no layout or no
// folder, refuses the release when sites are to be written); the lines set on a copy of the
// texts, each one the Line Order's walk must reach; the date and the installer's size; every
// site text, the PAD file and the form with its category file made in memory; every check; then
// all written, or none. The document takes the lines once the files are in place, and is saved
// then. A refused release changes neither the document nor any file.
Report release(FormDocument &document, const ReleaseRequest &request);

// The installer NAME.sites names for the facts with the lines set: its placeholders replaced,
// relative to the .sites file. Empty when the form names none.
QString rememberedInstaller(const FormDocument &document, const QList<QPair<QString, QString>> &lines);

// The date a release proposes: today in the format the date line has now.
QString releaseDate(const FormDocument &document, const QDate &today);

} // namespace velmora::UseCases
