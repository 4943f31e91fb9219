#pragma once

#include "document/Facts.h"

#include <QList>
#include <QString>

#include <cstddef>

// The PAD format's one table (which element feeds which line) and the conversions between a
// line's text and an element's own format. Used by the PAD reader and the PAD writer.
namespace velmora::Pad {

constexpr const char *RootName = "XML_DIZ_INFO";
constexpr const char *DescriptionsName = "Program_Descriptions";
constexpr const char *DescriptionLanguage = "English";

// How an element's text relates to its line.
enum class Part {
    Fixed,       // written with a value of our own, not a fact
    Text,        // the line's text, one line
    Description, // the line's text with its line breaks
    Cost,        // a price with '.' as decimal separator
    Year,        // the date line, in parts
    Month,
    Day,
    Bytes, // the size line in one unit
    Kilobytes,
    Megabytes,
    HasExpiry, // the expiry line, in parts
    ExpiryCount,
    ExpiryBasis,
    FtpOrOther, // key for an ftp:// address, otherKey for any other
};

struct Element {
    const char *path; // below the root, in PAD's order
    Part part;
    int key;           // the line; 0 for an extra fact or a fixed element
    int otherKey;      // FtpOrOther: the line of an address that is not ftp://
    const char *extra; // the category name of a fact without a line of its own
    int rank;          // of the elements read into one line, the lowest rank present wins
    bool written;      // Export PAD writes this element from the line
};

struct Elements {
    const Element *first;
    std::size_t count;
    const Element *begin() const { return first; }
    const Element *end() const { return first + count; }
};

// Every element we read or write, in the order PAD files hold them.
Elements elements();

// Single-line text as a line box holds it: trimmed, a line break with the blanks around it
// read as one blank.
QString oneLine(const QString &text);
// Multi-line text as the Description box holds it: trimmed, CR LF line breaks.
QString withCrLf(const QString &text);

// ---- reading: element texts to a line's text ----
QString dateFromParts(const QString &year, const QString &month, const QString &day);
QString expiryFromParts(const QString &hasExpiry, const QString &count, const QString &basis);
// A size element's text with its unit ("31.47" -> "31.47 MB").
QString sizeWithUnit(Part part, const QString &number);

// ---- writing: a line's text to element texts ----
struct DateParts {
    QString year, month, day;
};
DateParts dateParts(const QString &text);

struct SizeParts {
    QString bytes, kilobytes, megabytes;
};
SizeParts sizeParts(const QString &text);

struct ExpiryParts {
    QString hasExpiry, count, basis;
};
ExpiryParts expiryParts(const QString &text);

QString cost(const QString &text);

// The element values Export PAD writes, from the facts: one entry per element written, in
// PAD's order, each value trimmed and in its element's format; empty values are left out.
struct Value {
    QString path; // below the root
    QString text;
};
QList<Value> values(const Facts &facts);

} // namespace velmora::Pad
