#pragma once

#include "model/Facts.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Which line a name stands for: a line's own name ("AppVersion"), its number ("26"), the
// category of a line of pages "Another" ("City_Town", "Bug Tracker"), or a fact a file format
// names that no line holds yet, for which a free line of pages "Another" is named. Names compare
// as the PAD file's writer compares categories: in any case, with blanks and "_" alike.
namespace velmora::LineNames {

// A fact a file format names and a form may hold on a line of pages "Another" named after it.
struct Named {
    // The categories of a line that holds it, the one looked for first first. A line made for it
    // is given the last.
    QStringList names;
    // The line that holds it when no line of pages "Another" is named so; 0 for none.
    int key = 0;
};
using Catalogue = QList<Named>;

// The name as names are compared: trimmed, lower case, "_" read as a blank.
QString comparable(const QString &name);

// The first line of pages "Another" whose category is one of the names (the first name first);
// 0 when there is none.
int namedLine(const Facts &facts, const QStringList &names);

// Whether a line of pages "Another" is free: no text, and no category ("???" or blank).
bool isFree(const Facts &facts, int key);

// Where a fact goes.
struct Place {
    int key = 0;     // 0: no line (the name is unknown, or no free line is left)
    QString newName; // when not empty, the line is free and is to be named so first
    bool known = false; // the name stands for a line or a fact of the catalogue
};

// The line of pages "Another" named as one of the names, else the first free one, to be named
// the last of the names.
Place placeFor(const Facts &facts, const QStringList &names);

// The line the name stands for in these facts: a line's name or number, the category of a line
// of pages "Another", else a fact of the catalogue: the line named after it, its own line, or a
// free line named after it.
Place find(const QString &name, const Facts &facts, const Catalogue &catalogue);

// The line a label the window shows stands for: its number or name ("51", "AppShortDescription"),
// its label in the Line Order grid ("Desc. Short Description"), its category on its page
// ("Short Description") or the page and the category ("Description, Short Description"), in any
// case. 0 for none, and for a category that more than one page has ("Name").
int keyOfLabel(const QString &label);

// Whether the name may stand for a line of some form: false for a number that is no line's, and
// for the empty name. Whether a category names a line is known only with the facts.
bool mayName(const QString &name);

// Finds every name in turn, each line to be named being named before the next name is looked
// for (so a name given twice is one line). Raises UnknownLineError for the first name that
// stands for no line, and NoFreeLineError when a fact finds no free line.
QList<Place> findAll(const QStringList &names, Facts facts, const Catalogue &catalogue);

// The before text of a line named for a fact: the name without its blanks, and "=" ("Bug
// Tracker" gives "BugTracker=").
QString beforeText(const QString &name);

} // namespace velmora::LineNames
