#pragma once

#include "interchange/FactsFileError.h"
#include "interchange/ImportedFacts.h"
#include "model/Facts.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace velmora {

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
