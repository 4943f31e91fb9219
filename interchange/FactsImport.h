#pragma once

#include "document/Facts.h"
#include "interchange/FactsFileError.h"

#include <QByteArray>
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
    // ("EULA"), and "the descriptions in German" for each language of the descriptions not read.
    QStringList unread;
};

// Reads and checks the whole file. Raises FileOpenError ("Cannot open file %s") when it is
// missing or not a regular file (a named pipe is never opened), FactsFileError otherwise.
// Messages name the file as given.
ImportedFacts readFactsFile(const QString &fileName);

// The same over bytes already read; fileNameForMessages names the file in messages.
ImportedFacts readFacts(const QByteArray &bytes, const QString &fileNameForMessages);

// What applyImport changed.
struct AppliedImport {
    // Lines given a value (also when it equals the old text), ascending; the window sets
    // these text boxes.
    QList<int> filledKeys;
    // Lines of pages "Another" whose category was set to a fact's name; the window sets these
    // category boxes.
    QList<int> categoryKeys;
    // The before text of each line of categoryKeys, "NAME=" as the named lines have
    // "AppVersion=" (LineNames::beforeText); the window sets these before boxes. Facts hold no before
    // texts, so applyImport leaves them to its caller.
    QMap<int, QString> beforeTexts;
    // Names of extra facts for which no free line was left on pages "Another".
    QStringList unplaced;
    int filledCount() const { return int(filledKeys.size()); }
};

// Gives every line the file has a value for that value; lines the file says nothing about keep
// their texts. A line of pages "Another" named after the PAD element that feeds a line (the name
// as Export PAD compares it) takes that line's value instead, as the PAD file is written from it.
// An extra fact goes to the line of pages "Another" whose category already is one of its names
// (a second import of the same file refreshes that line), else to the first line of pages
// "Another" whose text is empty and whose category is "???" or empty, and that line's category
// becomes the fact's name and its before text LineNames::beforeText (in beforeTexts). A pure
// function over the facts.
AppliedImport applyImport(const ImportedFacts &imported, Facts &facts);

// The final information box's text: how many lines were filled from which file, then the
// warnings, what the file holds that no line holds, and the facts that found no free line.
QString importSummary(const QString &fileName, const ImportedFacts &imported,
                      const AppliedImport &applied);

// The sentences of importSummary after the count: warnings, what is not read, facts not placed.
QStringList importNotes(const QString &fileName, const ImportedFacts &imported,
                        const AppliedImport &applied);

} // namespace velmora
