#include "interchange/PadFormat.h"

#include "model/Release.h"

#include "VelmoraVersion.h"
#include "interchange/PadRules.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace velmora::Pad {

namespace {

constexpr Element line(const char *path, int key, int rank = 0, Part part = Part::Text) {
    return {path, part, key, 0, nullptr, rank, true, Read::Line};
}
// Read into a line when the elements of lower rank are missing; never written.
constexpr Element fallback(const char *path, int key, int rank, Part part = Part::Text) {
    return {path, part, key, 0, nullptr, rank, false, Read::Line};
}
// Written from another element's line when nothing of its own gives it; read onto a line named
// after it unless the file gives that line the same text.
constexpr Element alsoFrom(const char *path, int key) {
    return {path, Part::Text, key, 0, nullptr, 0, true, Read::Shared};
}
// The same, but read into the line when the file gives it no text of its own.
constexpr Element orInto(const char *path, int key) {
    return {path, Part::Text, key, 0, nullptr, 0, true, Read::SharedOrEmpty};
}
constexpr Element extra(const char *path, const char *name) {
    return {path, Part::Text, 0, 0, name, 0, true, Read::Line};
}
constexpr Element fixed(const char *path) {
    return {path, Part::Fixed, 0, 0, nullptr, 0, true, Read::Line};
}
constexpr Element ftpOrOther(const char *path, int ftpKey, int otherKey) {
    return {path, Part::FtpOrOther, ftpKey, otherKey, nullptr, 0, true, Read::Line};
}

// Which PAD element feeds which line, in PAD's order. Read: each line takes the present element
// of lowest rank; an element without a line of its own goes to a line of pages "Another" named
// after it (or after its extra). Written: a line of pages "Another" whose category is the
// element's name, else the first of the element's rows marked so that gives a text: from its
// line, or for an extra from the line of pages "Another" whose category is the extra's name.
// So every element read is written back with the value it had.
constexpr std::array kElements = {
    fixed("MASTER_PAD_VERSION_INFO/MASTER_PAD_VERSION"),
    fixed("MASTER_PAD_VERSION_INFO/MASTER_PAD_EDITOR"),
    fixed("MASTER_PAD_VERSION_INFO/MASTER_PAD_INFO"),
    line("Company_Info/Company_Name", 1),
    line("Company_Info/Address_1", 3),
    line("Company_Info/Address_2", 4),
    extra("Company_Info/City_Town", "City_Town"),
    line("Company_Info/State_Province", 6),
    line("Company_Info/Zip_Postal_Code", 5),
    line("Company_Info/Country", 7),
    line("Company_Info/Company_WebSite_URL", 11),
    line("Company_Info/Contact_Info/Author_First_Name", 13),
    line("Company_Info/Contact_Info/Author_Last_Name", 14),
    line("Company_Info/Contact_Info/Author_Email", 22),
    // PAD 4 files may name only a contact, who is then the author; written too, the author being
    // the contact unless a line named after the contact's element says otherwise.
    orInto("Company_Info/Contact_Info/Contact_First_Name", 13),
    orInto("Company_Info/Contact_Info/Contact_Last_Name", 14),
    orInto("Company_Info/Contact_Info/Contact_Email", 22),
    // The company's e-mail and telephone serve sales and support unless an own line gives them;
    // the company's lines stay the general ones.
    alsoFrom("Company_Info/Support_Info/Sales_Email", 10),
    line("Company_Info/Support_Info/Support_Email", 34),
    alsoFrom("Company_Info/Support_Info/Support_Email", 10),
    line("Company_Info/Support_Info/General_Email", 10),
    alsoFrom("Company_Info/Support_Info/Sales_Phone", 8),
    alsoFrom("Company_Info/Support_Info/Support_Phone", 8),
    line("Company_Info/Support_Info/General_Phone", 8),
    line("Company_Info/Support_Info/Fax_Phone", 9),
    line("Program_Info/Program_Name", 25),
    line("Program_Info/Program_Version", 26),
    line("Program_Info/Program_Release_Month", 35, 0, Part::Month),
    line("Program_Info/Program_Release_Day", 35, 0, Part::Day),
    line("Program_Info/Program_Release_Year", 35, 0, Part::Year),
    line("Program_Info/Program_Cost_Dollars", 31, 0, Part::Cost),
    extra("Program_Info/Program_Cost_Other_Code", "Program_Cost_Other_Code"),
    extra("Program_Info/Program_Cost_Other", "Program_Cost_Other"),
    line("Program_Info/Program_Type", 30),
    extra("Program_Info/Program_Release_Status", "Program_Release_Status"),
    line("Program_Info/Program_Install_Support", 33, 0, Part::InstallKind),
    line("Program_Info/Program_OS_Support", 27, 0, Part::Platforms),
    extra("Program_Info/Program_Language", "Languages"),
    extra("Program_Info/Program_Change_Info", "Changes"),
    line("Program_Info/Program_Specific_Category", 50),
    line("Program_Info/Program_Category_Class", 49),
    line("Program_Info/Program_System_Requirements", 29),
    // An exact byte count is read before the rounded units.
    line("Program_Info/File_Info/File_Size_Bytes", 28, 0, Part::Bytes),
    line("Program_Info/File_Info/File_Size_K", 28, 2, Part::Kilobytes),
    line("Program_Info/File_Info/File_Size_MB", 28, 1, Part::Megabytes),
    line("Program_Info/Expire_Info/Has_Expire_Info", 32, 0, Part::HasExpiry),
    line("Program_Info/Expire_Info/Expire_Count", 32, 0, Part::ExpiryCount),
    line("Program_Info/Expire_Info/Expire_Based_On", 32, 0, Part::ExpiryBasis),
    line("Program_Descriptions/English/Keywords", 53),
    extra("Program_Descriptions/English/Char_Desc_45", "Description (45)"),
    fallback("Program_Descriptions/English/Char_Desc_45", 51, 1),
    line("Program_Descriptions/English/Char_Desc_80", 51),
    extra("Program_Descriptions/English/Char_Desc_250", "Description (250)"),
    fallback("Program_Descriptions/English/Char_Desc_250", 52, 2, Part::Description),
    extra("Program_Descriptions/English/Char_Desc_450", "Description (450)"),
    fallback("Program_Descriptions/English/Char_Desc_450", 52, 1, Part::Description),
    line("Program_Descriptions/English/Char_Desc_2000", 52, 0, Part::Description),
    line("Web_Info/Application_URLs/Application_Info_URL", 46),
    extra("Web_Info/Application_URLs/Application_Order_URL", "Order Page"),
    line("Web_Info/Application_URLs/Application_Screenshot_URL", 45),
    line("Web_Info/Application_URLs/Application_Icon_URL", 44),
    extra("Web_Info/Application_URLs/Application_XML_File_URL", "PAD File"),
    line("Web_Info/Download_URLs/Primary_Download_URL", 37),
    line("Web_Info/Download_URLs/Secondary_Download_URL", 38),
    ftpOrOther("Web_Info/Download_URLs/Additional_Download_URL_1", 39, 41),
    ftpOrOther("Web_Info/Download_URLs/Additional_Download_URL_2", 40, 42),
};

// The parts a line holds whole: its text is the element's.
bool wholeLine(Part part) {
    return part == Part::Text || part == Part::Platforms || part == Part::InstallKind ||
           part == Part::Description || part == Part::Cost;
}

QRegularExpression exactly(const char *pattern) {
    return QRegularExpression(QLatin1String("\\A(?:") + QLatin1String(pattern) +
                                  QLatin1String(")\\z"),
                              QRegularExpression::CaseInsensitiveOption);
}

// Two digits for a one-digit month or day.
QString twoDigits(const QString &part) {
    if (part.size() == 1 && part.at(0).isDigit())
        return QLatin1Char('0') + part;
    return part;
}

QString lfOnly(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The download addresses of lines 39 to 43 for the two additional download elements: each takes
// its FTP line, else its other line; what is left over fills an element still free.
std::array<QString, 2> additionalDownloads(const Facts &facts) {
    std::array<QString, 2> addresses;
    std::array<bool, 5> used{}; // lines 39 to 43
    const int preferred[2][2] = {{39, 41}, {40, 42}};
    for (int slot = 0; slot < 2; ++slot)
        for (int key : preferred[slot])
            if (addresses[slot].isEmpty() && !facts.text(key).trimmed().isEmpty()) {
                addresses[slot] = facts.text(key).trimmed();
                used[std::size_t(key - 39)] = true;
            }
    for (int key = 39; key <= 43; ++key) {
        if (used[std::size_t(key - 39)] || facts.text(key).trimmed().isEmpty())
            continue;
        for (QString &address : addresses)
            if (address.isEmpty()) {
                address = facts.text(key).trimmed();
                break;
            }
    }
    return addresses;
}

// The descriptions in other languages, from the lines named after them: each language's block
// where its first line stands, the elements of a block in PAD's order.
QList<Value> translatedValues(const Facts &facts) {
    QStringList languages;                     // as the first line of each spells it
    QHash<QString, QHash<QString, int>> lines; // lower-case language -> element -> line
    for (int key = FieldCatalogue::FirstEditableKey; key <= FieldCatalogue::LineCount; ++key) {
        if (xmlCharactersOnly(facts.text(key)).trimmed().isEmpty())
            continue;
        const Translated named = translatedElement(facts.category(key));
        if (named.element.isEmpty())
            continue;
        const QString language = named.language.toLower();
        if (!lines.contains(language))
            languages << named.language;
        QHash<QString, int> &elements = lines[language];
        if (!elements.contains(named.element))
            elements.insert(named.element, key);
    }
    QList<Value> out;
    for (const QString &language : std::as_const(languages)) {
        const QHash<QString, int> elements = lines.value(language.toLower());
        for (const QString &element : descriptionElements())
            if (const int key = elements.value(element))
                out.append({QLatin1String(DescriptionsName) + QLatin1Char('/') + language +
                                QLatin1Char('/') + element,
                            xmlCharactersOnly(facts.text(key)).trimmed(), key});
    }
    return out;
}

QString fixedValue(const char *path) {
    const QLatin1String p(path);
    if (p.endsWith(QLatin1String("MASTER_PAD_VERSION")))
        return QStringLiteral("4.0");
    if (p.endsWith(QLatin1String("MASTER_PAD_EDITOR")))
        // The editor named in every PAD file written.
        return QStringLiteral("Velmora " VELMORA_VERSION);
    return QStringLiteral("Portable Application Description, or PAD for short: the facts about "
                          "a program that its author gives to download sites.");
}

// The number of an English month's name or its abbreviation ("September", "Sep", "Sept."),
// in any case; 0 for any other word.
int monthNumber(const QString &word) {
    static const std::array<const char *, 12> names = {
        "january", "february", "march",     "april",   "may",      "june",
        "july",    "august",   "september", "october", "november", "december"};
    QString w = word.trimmed().toLower();
    if (w.endsWith(QLatin1Char('.')))
        w.chop(1);
    if (w.size() < 3)
        return 0;
    if (w == QLatin1String("sept"))
        return 9;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (QLatin1String(names[i]).startsWith(w))
            return int(i) + 1;
    return 0;
}

// A whole date as a date line or a year element may hold it; the month by its number (two
// digits), the day with two digits. None when the text is no date of a known shape.
std::optional<DateParts> readDate(const QString &t) {
    static const QRegularExpression ymd = exactly(
        R"((\d{4})[-./ ](\d{1,2})[-./ ](\d{1,2})(?:T\d{1,2}:\d{2}(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}:?\d{2})?)?)");
    static const QRegularExpression dmy = exactly(R"((\d{1,2})([.-])(\d{1,2})\2(\d{4}))");
    static const QRegularExpression slashed = exactly(R"((\d{1,2})/(\d{1,2})/(\d{4}))");
    static const QRegularExpression dayNameYear =
        exactly(R"((\d{1,2})(?:st|nd|rd|th)?[\s.-]+(\p{L}+\.?),?[\s.-]+(\d{4}))");
    static const QRegularExpression nameDayYear =
        exactly(R"((\p{L}+\.?)[\s-]+(\d{1,2})(?:st|nd|rd|th)?,?[\s-]+(\d{4}))");
    static const QRegularExpression yearNameDay =
        exactly(R"((\d{4})[\s.-]+(\p{L}+\.?)[\s.-]+(\d{1,2}))");
    static const QRegularExpression nameYear = exactly(R"((\p{L}+\.?),?\s+(\d{4}))");
    static const QRegularExpression ym = exactly(R"((\d{4})[-./](\d{1,2}))");
    auto named = [](const QString &name) {
        const int month = monthNumber(name);
        return month ? twoDigits(QString::number(month)) : QString();
    };
    if (auto m = ymd.match(t); m.hasMatch())
        return DateParts{m.captured(1), twoDigits(m.captured(2)), twoDigits(m.captured(3))};
    if (auto m = dmy.match(t); m.hasMatch())
        return DateParts{m.captured(4), twoDigits(m.captured(3)), twoDigits(m.captured(1))};
    if (auto m = slashed.match(t); m.hasMatch()) {
        // Month first, as the date line is written; the day first when the first cannot be a
        // month and the second can.
        const bool dayFirst = m.captured(1).toInt() > 12 && m.captured(2).toInt() <= 12;
        const QString month = dayFirst ? m.captured(2) : m.captured(1);
        const QString day = dayFirst ? m.captured(1) : m.captured(2);
        return DateParts{m.captured(3), twoDigits(month), twoDigits(day)};
    }
    if (auto m = dayNameYear.match(t); m.hasMatch() && !named(m.captured(2)).isEmpty())
        return DateParts{m.captured(3), named(m.captured(2)), twoDigits(m.captured(1))};
    if (auto m = nameDayYear.match(t); m.hasMatch() && !named(m.captured(1)).isEmpty())
        return DateParts{m.captured(3), named(m.captured(1)), twoDigits(m.captured(2))};
    if (auto m = yearNameDay.match(t); m.hasMatch() && !named(m.captured(2)).isEmpty())
        return DateParts{m.captured(1), named(m.captured(2)), twoDigits(m.captured(3))};
    if (auto m = nameYear.match(t); m.hasMatch() && !named(m.captured(1)).isEmpty())
        return DateParts{m.captured(2), named(m.captured(1)), QString()};
    if (auto m = ym.match(t); m.hasMatch())
        return DateParts{m.captured(1), twoDigits(m.captured(2)), QString()};
    return std::nullopt;
}

} // namespace

Elements elements() {
    return {kElements.data(), kElements.size()};
}

QString elementName(const char *path) {
    return QString::fromLatin1(path).section(QLatin1Char('/'), -1);
}

Source sourceOf(const QString &path) {
    for (const Element &e : elements()) {
        if (!e.written || path != QLatin1String(e.path) || e.part == Part::Fixed)
            continue;
        if (e.extra)
            return {0, QLatin1String(e.extra)};
        return {e.key, QString()};
    }
    return {0, path.section(QLatin1Char('/'), -1)};
}

QString anotherText(const Facts &facts, const QString &name) {
    const int key = anotherLine(facts, name);
    return key ? facts.text(key) : QString();
}

int anotherLine(const Facts &facts, const QString &name) {
    // Categories of "Another" lines compare with blanks and "_" alike and in any case.
    const QString wanted = LineNames::comparable(name);
    for (int key = FieldCatalogue::FirstEditableKey; key <= FieldCatalogue::LineCount; ++key)
        if (LineNames::comparable(facts.category(key)) == wanted &&
            !facts.text(key).trimmed().isEmpty())
            return key;
    return 0;
}

QString lineMeaning(int key) {
    // The Company page's "State" feeds Country; its "Province" feeds State_Province.
    return key == 7 ? QCoreApplication::translate("Pad", "the country") : QString();
}

const LineNames::Catalogue &lineNames() {
    static const LineNames::Catalogue catalogue = [] {
        LineNames::Catalogue out;
        const Elements all = elements();
        for (const Element *e = all.begin(); e != all.end();) {
            const Element *next = e + 1;
            while (next != all.end() && qstrcmp(next->path, e->path) == 0)
                ++next;
            if (e->part != Part::Fixed) {
                LineNames::Named named;
                named.names << elementName(e->path);
                for (const Element *row = e; row != next; ++row) {
                    if (row->extra && LineNames::comparable(QLatin1String(row->extra)) !=
                                          LineNames::comparable(named.names.constFirst()))
                        named.names << QLatin1String(row->extra);
                    if (!named.key && !row->extra && row->written && row->read == Read::Line &&
                        wholeLine(row->part))
                        named.key = row->key;
                }
                out << named;
            }
            e = next;
        }
        return out;
    }();
    return catalogue;
}

QString xmlCharactersOnly(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += text.at(i);
            out += text.at(++i);
            continue;
        }
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || QChar::isSurrogate(c) ||
            c == 0xFFFE || c == 0xFFFF)
            continue;
        out += QChar(c);
    }
    return out;
}

QString oneLine(const QString &text) {
    static const QRegularExpression lineBreak(QStringLiteral("\\s*[\\r\\n]\\s*"));
    QString result = text.trimmed();
    if (result.contains(QLatin1Char('\n')) || result.contains(QLatin1Char('\r')))
        result.replace(lineBreak, QStringLiteral(" "));
    return result;
}

QString withCrLf(const QString &text) {
    QString result = lfOnly(text.trimmed());
    result.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return result;
}

QString dateFromParts(const QString &year, const QString &month, const QString &day,
                      QString *problem) {
    QString y = oneLine(year), m = oneLine(month), d = oneLine(day);
    auto tell = [problem](const QString &text) {
        if (problem)
            *problem = text;
    };
    if (y.isEmpty()) {
        if (!m.isEmpty() || !d.isEmpty())
            tell(QCoreApplication::translate("velmora::FactsImport",
                                             "The release date has a month or day but no year, "
                                             "so it is not read."));
        return QString();
    }
    if (m.isEmpty() && d.isEmpty()) {
        // Some files write the whole date into the year.
        if (const std::optional<DateParts> whole = readDate(y); whole && !whole->month.isEmpty()) {
            y = whole->year;
            m = whole->month;
            d = whole->day;
        } else {
            return y;
        }
    }
    if (const int named = monthNumber(m))
        m = QString::number(named);
    if (m.isEmpty()) {
        tell(QCoreApplication::translate("velmora::FactsImport",
                                         "The release date has a day but no month; the date "
                                         "line holds the year %1 alone.")
                 .arg(y));
        return y;
    }
    const QString text =
        d.isEmpty() ? y + QLatin1Char('-') + twoDigits(m)
                    : y + QLatin1Char('-') + twoDigits(m) + QLatin1Char('-') + twoDigits(d);
    // A month or day out of range stays as written: turned into another date, it would be a
    // date the author never gave.
    static const QRegularExpression number = exactly(R"(\d{1,4})");
    const bool numbers = number.match(y).hasMatch() && number.match(m).hasMatch() &&
                         (d.isEmpty() || number.match(d).hasMatch());
    if (!numbers)
        return text;
    const int monthValue = m.toInt();
    if (monthValue < 1 || monthValue > 12) {
        tell(QCoreApplication::translate("velmora::FactsImport",
                                         "The release date %1 names month %2, which no year "
                                         "has; the date line holds it as written.")
                 .arg(text, m));
        return text;
    }
    const int dayValue = d.isEmpty() ? 1 : d.toInt();
    const int days = QDate(y.toInt() > 0 ? y.toInt() : 2000, monthValue, 1).daysInMonth();
    if (dayValue < 1 || dayValue > days)
        tell(QCoreApplication::translate("velmora::FactsImport",
                                         "The release date %1 names day %2, which that month "
                                         "does not have; the date line holds it as written.")
                 .arg(text, d));
    return text;
}

QString expiryFromParts(const QString &hasExpiry, const QString &count, const QString &basis) {
    const QString has = oneLine(hasExpiry);
    if (has.startsWith(QLatin1Char('N'), Qt::CaseInsensitive))
        return QStringLiteral("Never expires");
    return (oneLine(count) + QLatin1Char(' ') + oneLine(basis)).trimmed();
}

QString plainNumber(const QString &text, bool whole) {
    static const QRegularExpression shape(
        QStringLiteral("\\A\\d+(?:[,.'\\s\\x{a0}\\x{202f}]\\d+)*\\z"));
    const QString t = text.trimmed();
    if (!shape.match(t).hasMatch())
        return QString();
    QStringList groups;
    QList<QChar> separators;
    QString group;
    for (const QChar c : t) {
        if (c.isDigit()) {
            group += c;
        } else {
            groups << group;
            group.clear();
            separators << c;
        }
    }
    groups << group;
    if (separators.isEmpty())
        return t;
    const QChar last = separators.constLast();
    const bool pointOrComma = last == QLatin1Char(',') || last == QLatin1Char('.');
    bool decimals = false;
    if (pointOrComma && separators.size() > 1)
        decimals = separators.at(separators.size() - 2) != last; // "1.234,5", "1,234.5"
    else if (pointOrComma)
        decimals = !(groups.constLast().size() == 3 && (last == QLatin1Char(',') || whole));
    const qsizetype groupCount = decimals ? groups.size() - 1 : groups.size();
    // The thousands: one separator throughout, three digits after each.
    if (groups.constFirst().size() > 3 && groupCount > 1)
        return QString();
    QString digits = groups.constFirst();
    for (qsizetype i = 1; i < groupCount; ++i) {
        if (separators.at(i - 1) != separators.constFirst() || groups.at(i).size() != 3)
            return QString();
        digits += groups.at(i);
    }
    if (decimals)
        digits += QLatin1Char('.') + groups.constLast();
    return digits;
}

QString sizeWithUnit(Part part, const QString &number) {
    const QString text = oneLine(number);
    if (text.isEmpty())
        return text;
    const QLatin1String unit = part == Part::Bytes       ? QLatin1String("bytes")
                               : part == Part::Kilobytes ? QLatin1String("KB")
                                                         : QLatin1String("MB");
    static const QRegularExpression numberAndUnit =
        exactly(R"(([\d,.'\s\x{a0}\x{202f}]*\d)\s*(bytes?|b|k|kb|kib|m|mb|mib|g|gb|gib)?)");
    if (const QRegularExpressionMatch m = numberAndUnit.match(text); m.hasMatch()) {
        // Bytes and K are whole counts, so a "." there groups thousands as well.
        const QString plain = plainNumber(m.captured(1), part != Part::Megabytes);
        if (!plain.isEmpty())
            return plain + QLatin1Char(' ') + (m.hasCaptured(2) ? m.captured(2) : QString(unit));
    }
    // Some files already carry the unit in the element.
    if (text.endsWith(unit, Qt::CaseInsensitive))
        return text;
    return text + QLatin1Char(' ') + unit;
}

const QStringList &descriptionElements() {
    static const QStringList names = {
        QStringLiteral("Keywords"),      QStringLiteral("Char_Desc_45"),
        QStringLiteral("Char_Desc_80"),  QStringLiteral("Char_Desc_250"),
        QStringLiteral("Char_Desc_450"), QStringLiteral("Char_Desc_2000"),
    };
    return names;
}

namespace {

// The field's name of a description element: "Keywords", "Description (450)".
QString fieldName(const QString &element) {
    static const QRegularExpression chars(QStringLiteral("\\AChar_Desc_(\\d+)\\z"));
    const QRegularExpressionMatch m = chars.match(element);
    return m.hasMatch() ? QStringLiteral("Description (%1)").arg(m.captured(1)) : element;
}

} // namespace

QString translatedName(const QString &element, const QString &language) {
    return fieldName(element) + QStringLiteral(" [") + language + QLatin1Char(']');
}

Translated translatedElement(const QString &category) {
    // A language is written as an element of its own, so it must be a plain element name.
    static const QRegularExpression named(
        QStringLiteral("\\A(.+?)\\s*\\[\\s*([\\p{L}_][\\p{L}\\p{N}_.-]*)\\s*\\]\\z"));
    const QRegularExpressionMatch m = named.match(category.trimmed());
    if (!m.hasMatch() ||
        m.captured(2).compare(QLatin1String(DescriptionLanguage), Qt::CaseInsensitive) == 0)
        return {};
    const QString field = LineNames::comparable(m.captured(1).simplified());
    for (const QString &element : descriptionElements())
        if (LineNames::comparable(fieldName(element)) == field)
            return {element, m.captured(2)};
    return {};
}

DateParts dateParts(const QString &text) {
    const QString t = oneLine(text);
    // Every format a release writes the date line in (the author's own, the locale's order
    // where day and month could be either) reads as the date it wrote; other shapes after it.
    if (const std::optional<Release::TypedDate> typed = Release::readDate(t); typed)
        return {QString::number(typed->date.year()),
                twoDigits(QString::number(typed->date.month())),
                twoDigits(QString::number(typed->date.day()))};
    if (const std::optional<DateParts> parts = readDate(t))
        return *parts;
    // Anything else goes out as the year, where the rule check shows it to the author.
    return {t, QString(), QString()};
}

SizeParts sizeParts(const QString &text) {
    // A byte count may group its thousands with ",", "." or blanks, the same one throughout.
    static const QRegularExpression byteCount =
        exactly(R"((\d{1,3}(?:([,.\s\x{a0}\x{202f}])\d{3})(?:\2\d{3})*|\d+)\s*(?:bytes?|b))");
    static const QRegularExpression scaled =
        exactly(R"((\d+(?:[.,]\d+)?)\s*(k|kb|kib|m|mb|mib|g|gb|gib))");
    static const QRegularExpression numberOnly = exactly(R"(\d[\d.,\s\x{a0}\x{202f}]*)");
    // PAD counts bytes in at most 16 digits.
    constexpr qint64 mostBytes = 9'999'999'999'999'999;
    const QString t = oneLine(text);
    SizeParts parts;
    if (t.isEmpty())
        return parts;
    qint64 bytes = 0;
    if (const QRegularExpressionMatch m = byteCount.match(t); m.hasMatch()) {
        QString digits = m.captured(1);
        digits.removeIf([](QChar c) { return !c.isDigit(); });
        while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        if (digits.size() > 16) {
            parts.fault = SizeParts::Fault::TooLarge;
            return parts;
        }
        bytes = digits.toLongLong();
    } else if (const QRegularExpressionMatch s = scaled.match(t); s.hasMatch()) {
        const double value = s.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        const QChar unit = s.captured(2).at(0).toLower();
        const double factor = unit == u'k'   ? 1024.0
                              : unit == u'm' ? 1024.0 * 1024
                                             : 1024.0 * 1024 * 1024;
        const double exact = value * factor;
        if (!(exact < double(mostBytes))) {
            parts.fault = SizeParts::Fault::TooLarge;
            return parts;
        }
        bytes = qint64(std::llround(exact));
    } else {
        parts.fault =
            numberOnly.match(t).hasMatch() ? SizeParts::Fault::NoUnit : SizeParts::Fault::NotASize;
        return parts;
    }
    parts.bytes = QString::number(bytes);
    parts.kilobytes = QString::number((bytes + 512) / 1024);
    parts.megabytes = QString::number(double(bytes) / (1024.0 * 1024), 'f', 2);
    return parts;
}

QString platforms(const QString &text) {
    const QString t = oneLine(text);
    const PadRules::Rule *rule =
        PadRules::ruleFor(QStringLiteral("Program_Info/Program_OS_Support"));
    if (t.isEmpty() || PadRules::keeps(*rule, t))
        return t;
    // The Platforms dialog's names of systems PAD names otherwise.
    static const std::array<std::array<const char *, 2>, 2> dialogNames = {{
        {"Windows 2000", "Win2000"},
        {"Windows 98", "Win98"},
    }};
    const QStringList known = PadRules::allowedValues(*rule);
    static const QRegularExpression separator(QStringLiteral("[;,]"));
    QStringList items;
    for (const QString &typed : t.split(separator)) {
        QString item = typed.trimmed();
        if (item.isEmpty())
            continue;
        for (const auto &[dialog, pad] : dialogNames)
            if (item.compare(QLatin1String(dialog), Qt::CaseInsensitive) == 0)
                item = QLatin1String(pad);
        for (const QString &name : known)
            if (item.compare(name, Qt::CaseInsensitive) == 0)
                item = name;
        items << item;
    }
    return items.join(QLatin1Char(','));
}

QString installKind(const QString &text) {
    const QString t = oneLine(text);
    const PadRules::Rule *rule =
        PadRules::ruleFor(QStringLiteral("Program_Info/Program_Install_Support"));
    if (t.isEmpty() || PadRules::keeps(*rule, t))
        return t;
    // The Install Support dialog's options, as its boxes hold them at first and its buttons
    // name them.
    static const std::array<std::array<const char *, 2>, 4> dialogOptions = {{
        {"None", "No Install Support"},
        {"Install", "Install Only"},
        {"Uninstall", "Uninstall Only"},
        {"Install / Uninstall", "Install and Uninstall"},
    }};
    for (const auto &[dialog, pad] : dialogOptions)
        if (t.compare(QLatin1String(dialog), Qt::CaseInsensitive) == 0)
            return QLatin1String(pad);
    for (const QString &name : PadRules::allowedValues(*rule))
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return name;
    return t;
}

ExpiryParts expiryParts(const QString &text) {
    static const QRegularExpression never = exactly(R"(never(\s+expires)?|no|n)");
    static const QRegularExpression limited =
        exactly(R"((\d+)?\s*(?:(days?)|(uses?)|(either\s*/\s*or))?)");
    const QString t = oneLine(text);
    if (t.isEmpty())
        return {};
    if (never.match(t).hasMatch())
        return {QStringLiteral("N"), QString(), QString()};
    const QRegularExpressionMatch m = limited.match(t);
    if (!m.hasMatch())
        return {QStringLiteral("Y"), t, QString()}; // shown by the rule check of Expire_Count
    const QString basis = m.hasCaptured(2)   ? QStringLiteral("Days")
                          : m.hasCaptured(3) ? QStringLiteral("Uses")
                          : m.hasCaptured(4) ? QStringLiteral("Either/Or")
                                             : QString();
    return {QStringLiteral("Y"), m.captured(1), basis};
}

QString cost(const QString &text) {
    static const QRegularExpression currency =
        exactly(R"((?:US\$|\$|USD)?\s*(.*?)\s*(?:US\$|\$|USD)?)");
    static const QRegularExpression decimalComma = exactly(R"(\d+,\d{2})");
    static const QRegularExpression oneDecimal = exactly(R"(\d+\.\d)");
    QString t = oneLine(text);
    if (auto m = currency.match(t); m.hasMatch())
        t = m.captured(1);
    if (decimalComma.match(t).hasMatch())
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    else if (oneDecimal.match(t).hasMatch())
        t += QLatin1Char('0');
    return t;
}

QList<Value> values(const Facts &facts) {
    const DateParts date = dateParts(facts.text(35));
    const ExpiryParts expiry = expiryParts(facts.text(32));
    const SizeParts size = sizeParts(facts.text(28));
    const std::array<QString, 2> downloads = additionalDownloads(facts);
    int downloadSlot = 0;

    // The text of one row and the line it comes from.
    auto fromRow = [&](const Element &e) -> std::pair<QString, int> {
        const QString fact = facts.text(e.key);
        switch (e.part) {
        case Part::Fixed:
            return {fixedValue(e.path), 0};
        case Part::Text:
            if (e.extra) {
                const int key = anotherLine(facts, QLatin1String(e.extra));
                return {facts.text(key), key};
            }
            return {fact, e.key};
        case Part::Platforms:
            return {platforms(fact), e.key};
        case Part::InstallKind:
            return {installKind(fact), e.key};
        case Part::Description:
            return {lfOnly(fact), e.key};
        case Part::Cost:
            return {cost(fact), e.key};
        case Part::Year:
            return {date.year, e.key};
        case Part::Month:
            return {date.month, e.key};
        case Part::Day:
            return {date.day, e.key};
        case Part::Bytes:
            return {size.bytes, e.key};
        case Part::Kilobytes:
            return {size.kilobytes, e.key};
        case Part::Megabytes:
            return {size.megabytes, e.key};
        case Part::HasExpiry:
            return {expiry.hasExpiry, e.key};
        case Part::ExpiryCount:
            return {expiry.count, e.key};
        case Part::ExpiryBasis:
            return {expiry.basis, e.key};
        case Part::FtpOrOther:
            return {downloads[std::size_t(downloadSlot++)], e.key};
        }
        return {};
    };

    QList<Value> out;
    const Elements all = elements();
    for (const Element *e = all.begin(); e != all.end();) {
        // The rows of one element stand together.
        const Element *next = e + 1;
        while (next != all.end() && qstrcmp(next->path, e->path) == 0)
            ++next;
        Value value{QLatin1String(e->path), QString(), 0};
        if (e->part != Part::Fixed)
            value.key = anotherLine(facts, elementName(e->path));
        if (value.key) {
            value.text = facts.text(value.key);
            // Every row is still asked, so that each keeps its place (the download slots).
            for (const Element *row = e; row != next; ++row)
                if (row->written)
                    fromRow(*row);
        } else {
            for (const Element *row = e; row != next; ++row) {
                if (!row->written)
                    continue;
                const auto [text, key] = fromRow(*row);
                if (value.text.trimmed().isEmpty()) {
                    value.text = text;
                    value.key = key;
                }
            }
        }
        value.text = xmlCharactersOnly(value.text).trimmed();
        if (!value.text.isEmpty())
            out.append(value);
        e = next;
    }
    // The other languages' blocks follow the descriptions the lines give, before Web_Info.
    qsizetype at = 0;
    while (at < out.size() && !out[at].path.startsWith(QLatin1String("Web_Info/")))
        ++at;
    for (const Value &value : translatedValues(facts))
        out.insert(at++, value);
    return out;
}

} // namespace velmora::Pad

namespace velmora::Pad {

bool writesTheSame(const Facts &facts, int key, const QString &text) {
    bool inParts = false;
    for (const Element &e : elements())
        inParts = inParts || (e.key == key && !e.extra && !wholeLine(e.part) &&
                              e.part != Part::FtpOrOther && e.part != Part::Fixed);
    if (!inParts)
        return false;
    Facts other = facts;
    other.setText(key, text);
    const QList<Value> mine = values(facts), theirs = values(other);
    if (mine.size() != theirs.size())
        return false;
    for (qsizetype i = 0; i < mine.size(); ++i)
        if (mine[i].path != theirs[i].path || mine[i].text != theirs[i].text)
            return false;
    return true;
}

} // namespace velmora::Pad
