#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

class QXmlStreamReader;

namespace velmora::XmlInput {

// Bounds that keep the XML reader's work in proportion to the file. Real PAD and AppStream files
// stay far below each of them.

// The most characters a single entity reference may expand to (the XML reader stops there).
constexpr qint64 EntityExpansionLimit = 4096;
// The most characters all entity references of one file may add to its text together: the
// reader gathers a run of text with all its expansions into one piece, so a few thousand
// references to a long entity would otherwise fill the memory.
constexpr qint64 MaxExpandedChars = 1024 * 1024;
// The most attributes of one start tag: the reader compares each attribute with every one
// before it, so a tag with millions of them would hold it for hours.
constexpr int MaxAttributes = 100;
// The deepest nesting of elements: the reader keeps every open element, and a file of nothing
// but start tags would fill the memory.
constexpr int MaxDepth = 100;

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
// bare '&'s and checks what the reader would otherwise spend unbounded time or memory on: the
// size, entity expansions, attributes per tag, and declarations of attribute lists (whose
// defaults the reader adds to every tag) or of parameter entities (which may hide such
// declarations). Raises FactsFileError. The nesting depth is checked while reading.
Text prepare(const QByteArray &bytes, const QString &fileName);

// A reader over the text with the entity limit set.
void setUp(QXmlStreamReader &reader);

} // namespace velmora::XmlInput
