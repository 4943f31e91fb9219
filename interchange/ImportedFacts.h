#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace velmora {

// The two kinds of file whose facts come in. The kind is told by the root element
// (XML_DIZ_INFO or component), never by the file's name.
enum class FactsFileKind { Pad, AppStream };

// A fact that has no line of its own ("Order Page", "License", ...): it goes to a line of pages
// "Another" whose category box is set to the name.
struct ExtraFact {
    QString name;
    QString value;
    // Other categories of a line that holds it, looked for before the name: the PAD element's
    // own name ("Program_Language" for "Languages").
    QStringList alsoNamed = {};
    bool operator==(const ExtraFact &other) const {
        return name == other.name && value == other.value;
    }
};

// Everything read from a PAD or AppStream file, checked whole; nothing is applied yet.
struct ImportedFacts {
    FactsFileKind kind = FactsFileKind::Pad;
    // MASTER_PAD_VERSION as the file gives it ("3.11", "4.0"); empty for AppStream.
    QString version;
    // The text for each line the file has a non-empty value for, by line key. The Description
    // (line 52) has CR LF line breaks; every other value is one line.
    QMap<int, QString> lines;
    // Facts without a line of their own, in the order of the format's table.
    QList<ExtraFact> extras;
    // Sentences for the final information box (the file is not well-formed XML, ...).
    QStringList warnings;
    // What the file holds that no line of the form holds, so that it is not read: element names
    // ("EULA"), and what an AppStream file has more of than the form keeps ("the other releases
    // (2.4.0, 2.3.9)", "1 more screenshot").
    QStringList unread;
};

} // namespace velmora
