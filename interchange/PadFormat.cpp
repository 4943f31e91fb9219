#include "interchange/PadFormat.h"

#include "VelmoraVersion.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace velmora::Pad {

namespace {

constexpr Element line(const char *path, int key, int rank = 0, Part part = Part::Text) {
    return {path, part, key, 0, nullptr, rank, true};
}
// Read into a line when the elements of lower rank are missing; never written.
constexpr Element fallback(const char *path, int key, int rank, Part part = Part::Text) {
    return {path, part, key, 0, nullptr, rank, false};
}
constexpr Element extra(const char *path, const char *name) {
    return {path, Part::Text, 0, 0, name, 0, true};
}
constexpr Element fixed(const char *path) {
    return {path, Part::Fixed, 0, 0, nullptr, 0, true};
}
constexpr Element ftpOrOther(const char *path, int ftpKey, int otherKey) {
    return {path, Part::FtpOrOther, ftpKey, otherKey, nullptr, 0, true};
}

// Which PAD element feeds which line, in PAD's order. Read: each line takes the present element
// of lowest rank. Written: the rows marked so, from their lines; the extras from the line of
// pages "Another" whose category is their name.
constexpr std::array kElements = {
    fixed("MASTER_PAD_VERSION_INFO/MASTER_PAD_VERSION"),
    fixed("MASTER_PAD_VERSION_INFO/MASTER_PAD_EDITOR"),
    fixed("MASTER_PAD_VERSION_INFO/MASTER_PAD_INFO"),
    line("Company_Info/Company_Name", 1),
    line("Company_Info/Address_1", 3),
    line("Company_Info/Address_2", 4),
    fallback("Company_Info/City_Town", 4, 1),
    line("Company_Info/State_Province", 6),
    line("Company_Info/Zip_Postal_Code", 5),
    line("Company_Info/Country", 7),
    line("Company_Info/Company_WebSite_URL", 11),
    line("Company_Info/Contact_Info/Author_First_Name", 13),
    line("Company_Info/Contact_Info/Author_Last_Name", 14),
    line("Company_Info/Contact_Info/Author_Email", 22),
    // PAD 4 files may name only a contact; written too, the author being the contact.
    line("Company_Info/Contact_Info/Contact_First_Name", 13, 1),
    line("Company_Info/Contact_Info/Contact_Last_Name", 14, 1),
    line("Company_Info/Contact_Info/Contact_Email", 22, 1),
    fallback("Company_Info/Support_Info/Sales_Email", 10, 1),
    line("Company_Info/Support_Info/Support_Email", 34),
    fallback("Company_Info/Support_Info/Support_Email", 10, 2),
    line("Company_Info/Support_Info/General_Email", 10),
    fallback("Company_Info/Support_Info/Sales_Phone", 8, 1),
    fallback("Company_Info/Support_Info/Support_Phone", 8, 2),
    line("Company_Info/Support_Info/General_Phone", 8),
    line("Company_Info/Support_Info/Fax_Phone", 9),
    line("Program_Info/Program_Name", 25),
    line("Program_Info/Program_Version", 26),
    line("Program_Info/Program_Release_Month", 35, 0, Part::Month),
    line("Program_Info/Program_Release_Day", 35, 0, Part::Day),
    line("Program_Info/Program_Release_Year", 35, 0, Part::Year),
    line("Program_Info/Program_Cost_Dollars", 31, 0, Part::Cost),
    line("Program_Info/Program_Type", 30),
    line("Program_Info/Program_Install_Support", 33),
    line("Program_Info/Program_OS_Support", 27),
    extra("Program_Info/Program_Language", "Languages"),
    extra("Program_Info/Program_Change_Info", "Changes"),
    line("Program_Info/Program_Specific_Category", 50),
    line("Program_Info/Program_Category_Class", 49),
    line("Program_Info/Program_System_Requirements", 29),
    line("Program_Info/File_Info/File_Size_Bytes", 28, 1, Part::Bytes),
    line("Program_Info/File_Info/File_Size_K", 28, 2, Part::Kilobytes),
    line("Program_Info/File_Info/File_Size_MB", 28, 0, Part::Megabytes),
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

// A number as PAD writes sizes: no exponent, no trailing zeros after the point.
QString plainNumber(double value) {
    QString text = QString::number(value, 'f', 2);
    while (text.contains(QLatin1Char('.')) &&
           (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text;
}

// Characters XML 1.0 cannot hold, which no box should hold either: they are left out.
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

// The text of the first line of pages "Another" whose category is the name.
QString extraFact(const Facts &facts, const char *name) {
    const QString wanted = QLatin1String(name);
    for (int key = FieldCatalogue::FirstEditableKey; key <= FieldCatalogue::LineCount; ++key)
        if (facts.category(key).trimmed().compare(wanted, Qt::CaseInsensitive) == 0 &&
            !facts.text(key).trimmed().isEmpty())
            return facts.text(key).trimmed();
    return QString();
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

} // namespace

Elements elements() {
    return {kElements.data(), kElements.size()};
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

QString dateFromParts(const QString &year, const QString &month, const QString &day) {
    const QString y = oneLine(year), m = oneLine(month), d = oneLine(day);
    if (y.isEmpty())
        return QString();
    if (m.isEmpty())
        return y;
    if (d.isEmpty())
        return y + QLatin1Char('-') + twoDigits(m);
    return y + QLatin1Char('-') + twoDigits(m) + QLatin1Char('-') + twoDigits(d);
}

QString expiryFromParts(const QString &hasExpiry, const QString &count, const QString &basis) {
    const QString has = oneLine(hasExpiry);
    if (has.startsWith(QLatin1Char('N'), Qt::CaseInsensitive))
        return QStringLiteral("Never expires");
    return (oneLine(count) + QLatin1Char(' ') + oneLine(basis)).trimmed();
}

QString sizeWithUnit(Part part, const QString &number) {
    const QString text = oneLine(number);
    if (text.isEmpty())
        return text;
    const QLatin1String unit = part == Part::Bytes       ? QLatin1String("bytes")
                               : part == Part::Kilobytes ? QLatin1String("KB")
                                                         : QLatin1String("MB");
    // Some files already carry the unit in the element.
    if (text.endsWith(unit, Qt::CaseInsensitive))
        return text;
    return text + QLatin1Char(' ') + unit;
}

DateParts dateParts(const QString &text) {
    static const QRegularExpression ymd = exactly(R"((\d{4})[-./ ](\d{1,2})[-./ ](\d{1,2}))");
    static const QRegularExpression dmy = exactly(R"((\d{1,2})\.(\d{1,2})\.(\d{4}))");
    static const QRegularExpression ym = exactly(R"((\d{4})[-./](\d{1,2}))");
    const QString t = oneLine(text);
    if (auto m = ymd.match(t); m.hasMatch())
        return {m.captured(1), twoDigits(m.captured(2)), twoDigits(m.captured(3))};
    if (auto m = dmy.match(t); m.hasMatch())
        return {m.captured(3), twoDigits(m.captured(2)), twoDigits(m.captured(1))};
    if (auto m = ym.match(t); m.hasMatch())
        return {m.captured(1), twoDigits(m.captured(2)), QString()};
    // Anything else goes out as the year, where the rule check shows it to the author.
    return {t, QString(), QString()};
}

SizeParts sizeParts(const QString &text) {
    static const QRegularExpression size = exactly(R"(([0-9]+(?:[.,][0-9]+)?)\s*([a-z]*))");
    const QString t = oneLine(text);
    SizeParts parts;
    const QRegularExpressionMatch m = size.match(t);
    if (!m.hasMatch()) {
        parts.megabytes = t;
        return parts;
    }
    QString number = m.captured(1);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const QString unit = m.captured(2).toLower();
    const double value = number.toDouble();
    // The other units are worked out only for sizes PAD's byte count can hold.
    constexpr double maxBytes = 1e16;
    auto kilobytesOf = [](double bytes) {
        return QString::number(qint64(std::llround(bytes / 1024)));
    };
    auto bytesOf = [](double bytes) { return QString::number(qint64(std::llround(bytes))); };
    if (unit == u"b" || unit == u"byte" || unit == u"bytes") {
        parts.bytes = number;
        if (value < maxBytes && !number.contains(QLatin1Char('.')))
            parts.kilobytes = kilobytesOf(value);
    } else if (unit == u"k" || unit == u"kb" || unit == u"kib") {
        parts.kilobytes = number;
    } else if (unit.isEmpty() || unit == u"m" || unit == u"mb" || unit == u"mib") {
        parts.megabytes = number;
        if (const double bytes = value * 1024 * 1024; bytes < maxBytes) {
            parts.kilobytes = kilobytesOf(bytes);
            parts.bytes = bytesOf(bytes);
        }
    } else if (const double bytes = value * 1024 * 1024 * 1024;
               (unit == u"g" || unit == u"gb" || unit == u"gib") && bytes < maxBytes) {
        parts.megabytes = plainNumber(value * 1024);
        parts.kilobytes = kilobytesOf(bytes);
        parts.bytes = bytesOf(bytes);
    } else {
        parts.megabytes = t;
    }
    return parts;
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

    QList<Value> out;
    for (const Element &e : elements()) {
        if (!e.written)
            continue;
        const QString fact = facts.text(e.key);
        QString text;
        switch (e.part) {
        case Part::Fixed:
            text = fixedValue(e.path);
            break;
        case Part::Text:
            text = e.extra ? extraFact(facts, e.extra) : fact;
            break;
        case Part::Description:
            text = lfOnly(fact);
            break;
        case Part::Cost:
            text = cost(fact);
            break;
        case Part::Year:
            text = date.year;
            break;
        case Part::Month:
            text = date.month;
            break;
        case Part::Day:
            text = date.day;
            break;
        case Part::Bytes:
            text = size.bytes;
            break;
        case Part::Kilobytes:
            text = size.kilobytes;
            break;
        case Part::Megabytes:
            text = size.megabytes;
            break;
        case Part::HasExpiry:
            text = expiry.hasExpiry;
            break;
        case Part::ExpiryCount:
            text = expiry.count;
            break;
        case Part::ExpiryBasis:
            text = expiry.basis;
            break;
        case Part::FtpOrOther:
            text = downloads[std::size_t(downloadSlot++)];
            break;
        }
        text = xmlCharactersOnly(text).trimmed();
        if (!text.isEmpty())
            out.append({QLatin1String(e.path), text});
    }
    return out;
}

} // namespace velmora::Pad
