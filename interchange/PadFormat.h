#pragma once

#include "model/Facts.h"
#include "model/LineNames.h"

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
    Platforms,   // the Platforms line: PAD's names of the systems, separated by ","
    InstallKind, // the Install Support line: one of PAD's four kinds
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

// How an element's value is read into the form.
enum class Read {
    Line,   // into its line, when no element of lower rank gives the line a text
    Shared, // the line is another element's: the value is held on a line of pages "Another"
            // named after the element, unless the file gives the line the same text
    SharedOrEmpty, // the same, but a line the file gives no text of its own takes the value
};

struct Element {
    const char *path; // below the root, in PAD's order
    Part part;
    int key;           // the line; 0 for an extra fact or a fixed element
    int otherKey;      // FtpOrOther: the line of an address that is not ftp://
    const char *extra; // the category name of a fact without a line of its own
    int rank;          // of the elements read into one line, the lowest rank present wins
    bool written;      // Export PAD writes this element from the line (or the extra fact)
    Read read;
};

struct Elements {
    const Element *first;
    std::size_t count;
    const Element *begin() const { return first; }
    const Element *end() const { return first + count; }
};

// Every element we read or write, in the order PAD files hold them. An element may have several
// rows (its sources), next to each other.
Elements elements();

// The element's name: the last part of its path.
QString elementName(const char *path);

// Where an element's value comes from when it is written: a line, or a line of pages "Another"
// whose category is a name.
struct Source {
    int key = 0;  // the line; 0 when the element has no line of its own
    QString name; // the category of the "Another" line that gives it, when key is 0
};
// The first source of the element at path (below the root) that Export PAD reads.
Source sourceOf(const QString &path);

// The line of pages "Another" whose category is the name (blanks and "_" alike, any case) and
// whose text is not empty; 0 when there is none.
int anotherLine(const Facts &facts, const QString &name);
// The text of that line; empty when none holds one.
QString anotherText(const Facts &facts, const QString &name);

// Every element as a fact a line can be set by (LineNames::find): the categories of a line of
// pages "Another" the element is written from (its own name first, then the name an import gives
// that line), and the line that feeds it whole when no such line does (0 for an element no line
// feeds alone: a line is then named after it).
const LineNames::Catalogue &lineNames();

// What a line holds for PAD where its label says otherwise: "the country" for line 7 ("State");
// empty for every other line.
QString lineMeaning(int key);

// Single-line text as a line box holds it: trimmed, a line break with the blanks around it
// read as one blank.
QString oneLine(const QString &text);
// Multi-line text as the Description box holds it: trimmed, CR LF line breaks.
QString withCrLf(const QString &text);
// The text without the characters XML 1.0 cannot hold (which no box should hold either).
QString xmlCharactersOnly(const QString &text);

// ---- reading: element texts to a line's text ----
// The release date from PAD's three elements as yyyy-mm-dd (yyyy-mm or yyyy when parts are
// missing). A month given by name reads as its number, and a whole date written into the year
// alone as that date. A month or day that no calendar has is kept as written, never moved to
// another date, and named in problem; so are a month and day without a year, which give nothing.
QString dateFromParts(const QString &year, const QString &month, const QString &day,
                      QString *problem = nullptr);
QString expiryFromParts(const QString &hasExpiry, const QString &count, const QString &basis);
// A size element's text with its unit ("31.47" -> "31.47 MB"), its number written plainly
// ("266,752" -> "266752 bytes", "1,2MB" -> "1.2 MB"); a text that is no number as written.
QString sizeWithUnit(Part part, const QString &number);

// A number as people write it, with thousands grouped by ",", ".", "'" or blanks and a decimal
// comma ("266,752", "1,2", "1.234.567,5"), as digits with "." for the decimals ("266752", "1.2",
// "1234567.5"). A "," or blank before exactly three digits groups thousands, and so does a "." in
// a whole count; a lone "." is otherwise the decimal point. Empty when the text is no number.
QString plainNumber(const QString &text, bool whole);

// ---- descriptions in other languages ----
// The descriptions the lines do not hold, in a language of their own, are kept on lines of pages
// "Another" named "FIELD [LANGUAGE]" ("Keywords [German]", "Description (450) [German]") and
// written back into the language's block.

// The element names of a language's block, in PAD's order.
const QStringList &descriptionElements();
// The line name of the element (one of descriptionElements()) in the language.
QString translatedName(const QString &element, const QString &language);
struct Translated {
    QString element;  // "Char_Desc_450"
    QString language; // "German"
};
// The element and language a line's category names; empty parts when it names none, or a
// language that is no element name of its own or is the language the lines hold.
Translated translatedElement(const QString &category);

// ---- writing: a line's text to element texts ----
struct DateParts {
    QString year, month, day;
};
// The date line's text in PAD's three parts, from the ways a date line is written: yyyy-mm-dd
// (also with "/", "." or blanks, and ISO's time after it), dd.mm.yyyy and dd-mm-yyyy, mm/dd/yyyy
// (dd/mm/yyyy when the first number cannot be a month), a month by its English name
// ("5 September 2023", "Sep 5, 2023", "2023-Sep-05") and yyyy-mm. Anything else goes out whole
// as the year, where the rule check shows it to the author.
DateParts dateParts(const QString &text);

// The size line in PAD's three elements: File_Size_Bytes exact when the text counts bytes
// (thousands separated by ",", "." or blanks), else worked out like the other two from
// 1 KB = 1,024 bytes; File_Size_K a whole number, File_Size_MB with two decimals. A text whose
// size cannot be told (a number without its unit, ...) gives none of them.
struct SizeParts {
    enum class Fault { None, NoUnit, NotASize, TooLarge };
    QString bytes, kilobytes, megabytes;
    Fault fault = Fault::None;
};
SizeParts sizeParts(const QString &text);

// The Platforms line as PAD lists systems: the items of the Platforms dialog's separated list
// without the empty ones, each system the dialog names under PAD's name for it where PAD has one,
// separated by ",". A text that keeps PAD's rule already, and an item PAD has no name for, go out
// as typed.
QString platforms(const QString &text);
// The Install Support line as PAD's kind of install support, where the text is one of the
// Install Support dialog's options; any other text as typed.
QString installKind(const QString &text);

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
    int key = 0; // the line the text comes from; 0 for a value of our own
};
QList<Value> values(const Facts &facts);

// Whether the line, given this text, makes the same PAD file as with its own: for the lines
// written in parts (the date, the size, the expiry), whose texts may differ and say the same
// ("850 KB" and "870400 bytes"). False for every other line.
bool writesTheSame(const Facts &facts, int key, const QString &text);

} // namespace velmora::Pad
