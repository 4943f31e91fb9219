#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

class QXmlStreamReader;

namespace velmora::XmlInput {

// The most characters a single entity reference may expand to (the XML reader stops there).
constexpr qint64 EntityExpansionLimit = 4096;
// The most characters all entity references of one file may add to its text together: the
// reader gathers a run of text with all its expansions into one piece, so a few thousand
// references to a long entity would otherwise fill the memory.
constexpr qint64 MaxExpandedChars = 16 * 1024 * 1024;

// A file's text ready for the XML reader.
struct Text {
    QString text;
    // Stands for each bare '&' (one that starts no entity reference) in text; a character the
    // file does not hold, one character long so the reader's line and column stay the file's.
    // Null when the file has no bare '&'.
    QChar ampersand;
    QStringList warnings;

    // The text with the stand-ins turned back into '&'.
    QString restored(QStringView part) const;
};

// Decodes the bytes by their byte order mark or declared encoding (UTF-8, UTF-16, ISO-8859-1,
// Windows-1252; UTF-8 that is not valid is read as Windows-1252, with a warning), marks the
// bare '&'s and checks that the entities stay within bounds. Raises FactsFileError.
Text prepare(const QByteArray &bytes, const QString &fileName);

// A reader over the text with the entity limit set.
void setUp(QXmlStreamReader &reader);

} // namespace velmora::XmlInput
