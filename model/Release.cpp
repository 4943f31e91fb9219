/*
 * Works out the texts that change with a new release, keeping to the style already typed. A date
 * is read into a value and the Qt format that would write it again, and today's date is then
 * written in that format; a size keeps the unit of the current text. The version search only lists
 * the lines that still hold the old version and changes nothing. The functions share no changing
 * state, so they can be called in any order.
 */
#include "model/Release.h"

#include "model/FieldCatalogue.h"

#include <QLocale>
#include <QRegularExpression>

namespace velmora::Release {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whether the match at [start, end) of the text is not part of a longer number.
bool standsAlone(const QString &text, qsizetype start, qsizetype end) {
    // A digit next to the match, or a dot with a digit beyond it, makes it part of a longer
    // number: 1.2 is refused in "11.2", "1.2.3" and "0.1.2". A dot that ends a sentence, as in
    // "uses 1.2.", does no harm.
    if (start > 0) {
        const QChar before = text.at(start - 1);
        if (isDigit(before))
            return false;
        if (before == QLatin1Char('.') && start > 1 && isDigit(text.at(start - 2)))
            return false;
    }
    if (end < text.size()) {
        const QChar after = text.at(end);
        if (isDigit(after))
            return false;
        if (after == QLatin1Char('.') && end + 1 < text.size() && isDigit(text.at(end + 1)))
            return false;
    }
    return true;
}

// Whether the number at start is a licence's version: "LGPL-2.1+", "GPL v2.1", "Apache-2.0",
// "GNU General Public License version 3", "CC-BY-SA-4.0", "MPL 2.0".
bool namesLicence(const QString &text, qsizetype start) {
    // The $ ties the name to the number: only separators and an optional v or version may stand
    // between them. "GPL v" before 2.1 matches, "GPL, see " does not.
    static const QRegularExpression licence(
        QStringLiteral("(?:\\b(?:A|L)?GPL|\\bFDL|\\bApache|\\bMPL|\\bEPL|\\bCDDL|\\bEUPL|"
                       "\\bLPPL|\\bOFL|\\bArtistic|\\bCC(?:-BY(?:-(?:SA|NC|ND))*)?|\\bBSL|"
                       "\\bOSL|\\bAFL|\\bCECILL|\\bLicen[cs]e|\\bPython|\\bPHP)"
                       "(?:[-\\s_,]*(?:v|version))?[-\\s_.]*$"),
        QRegularExpression::CaseInsensitiveOption);
    return licence.match(text.left(start)).hasMatch();
}

bool holds(const QString &text, const QString &version) {
    // Steps on by one character, since a good match may follow a refused one: in "11.2 or 1.2" the
    // first hit for 1.2 is part of 11.2 and the second counts.
    for (qsizetype at = text.indexOf(version); at >= 0; at = text.indexOf(version, at + 1)) {
        if (standsAlone(text, at, at + version.size()) && !namesLicence(text, at))
            return true;
    }
    return false;
}

} // namespace

namespace {

// The month of an English month name or its abbreviation ("Feb", "Sept", "february"); 0 when
// none.
int monthOfName(const QString &name, bool *longName) {
    const QLocale english = QLocale::c();
    for (int month = 1; month <= 12; ++month) {
        const QString full = english.monthName(month, QLocale::LongFormat);
        // May is its own abbreviation and counts as the short form, so a date typed with it is
        // written back with MMM.
        if (name.compare(full, Qt::CaseInsensitive) == 0) {
            *longName = full.size() > 3 || name.size() > 3;
            return month;
        }
        if (name.size() >= 3 && full.startsWith(name, Qt::CaseInsensitive)) {
            *longName = false;
            return month;
        }
    }
    return 0;
}

bool dayFirstIn(const QLocale &locale) {
    // The C locale (no locale set) writes as the program's own English does: month first.
    if (locale.language() == QLocale::C)
        return false;
    // "dd/MM/yyyy" has d at 0 and M at 3, so the day comes first; "M/d/yy" has M at 0 and d at 2.
    // A format without both letters counts as month first.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    return day >= 0 && month >= 0 && day < month;
}

QString digits(bool padded, QChar letter) {
    return padded ? QString(2, letter) : QString(letter);
}

} // namespace

std::optional<TypedDate> readDate(const QString &text, const QLocale &locale) {
    static const QRegularExpression yearFirst(
        QStringLiteral("^(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})$"));
    static const QRegularExpression yearLast(
        QStringLiteral("^(\\d{1,2})([-/.])(\\d{1,2})\\2(\\d{4})$"));
    static const QRegularExpression monthNameFirst(
        QStringLiteral("^([A-Za-z]{3,})(\\.?)(\\s+)(\\d{1,2})(,?)(\\s+)(\\d{4})$"));
    static const QRegularExpression dayFirstName(
        QStringLiteral("^(\\d{1,2})(\\.?)(\\s+)([A-Za-z]{3,})(\\.?)(,?)(\\s+)(\\d{4})$"));
    const QString typed = text.trimmed();
    TypedDate read;
    if (const auto m = yearFirst.match(typed); m.hasMatch()) {
        const QString sep = m.captured(2);
        const bool padded = m.captured(3).size() == 2 || m.captured(4).size() == 2;
        read.date = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        read.format = QStringLiteral("yyyy") + sep + digits(padded, QLatin1Char('M')) + sep +
                      digits(padded, QLatin1Char('d'));
    } else if (const auto m = yearLast.match(typed); m.hasMatch()) {
        const QString sep = m.captured(2);
        const int first = m.captured(1).toInt();
        const int second = m.captured(3).toInt();
        const bool padded = m.captured(1).size() == 2 || m.captured(3).size() == 2;
        // A number above 12 can only be the day, so 25/3/2024 and 3/25/2024 settle the order
        // themselves. Otherwise a dash or dot means day first, and only a slash leaves it to the
        // locale: 03/04/2024 is 3 April or March 4, and is marked ambiguous. 05/05/2024 is the
        // same day either way and is not.
        bool dayFirst = false;
        if (first > 12)
            dayFirst = true;
        else if (second > 12)
            dayFirst = false;
        else if (sep != QLatin1String("/"))
            dayFirst = true;
        else {
            dayFirst = dayFirstIn(locale);
            read.ambiguous = first != second;
        }
        const QString day = digits(padded, QLatin1Char('d'));
        const QString month = digits(padded, QLatin1Char('M'));
        read.date = dayFirst ? QDate(m.captured(4).toInt(), second, first)
                             : QDate(m.captured(4).toInt(), first, second);
        read.format = (dayFirst ? day + sep + month : month + sep + day) + sep +
                      QStringLiteral("yyyy");
    } else if (const auto m = monthNameFirst.match(typed); m.hasMatch()) {
        bool longName = false;
        const int month = monthOfName(m.captured(1), &longName);
        if (month == 0)
            return std::nullopt;
        read.date = QDate(m.captured(7).toInt(), month, m.captured(4).toInt());
        // "Mar. 05, 2024" gives "MMM. dd, yyyy", with the dot, comma and spaces kept as captured.
        // Only a leading zero asks for dd, since 15 says nothing about how 5 would be written.
        read.format = (longName ? QStringLiteral("MMMM") : QStringLiteral("MMM")) + m.captured(2) +
                      m.captured(3) + (m.captured(4).startsWith(QLatin1Char('0'))
                                           ? QStringLiteral("dd")
                                           : QStringLiteral("d")) +
                      m.captured(5) + m.captured(6) + QStringLiteral("yyyy");
    } else if (const auto m = dayFirstName.match(typed); m.hasMatch()) {
        bool longName = false;
        const int month = monthOfName(m.captured(4), &longName);
        if (month == 0)
            return std::nullopt;
        read.date = QDate(m.captured(8).toInt(), month, m.captured(1).toInt());
        read.format = (m.captured(1).startsWith(QLatin1Char('0')) ? QStringLiteral("dd")
                                                                   : QStringLiteral("d")) +
                      m.captured(2) + m.captured(3) +
                      (longName ? QStringLiteral("MMMM") : QStringLiteral("MMM")) +
                      m.captured(5) + m.captured(6) + m.captured(7) + QStringLiteral("yyyy");
    } else {
        return std::nullopt;
    }
    // The patterns check the digits' layout only, so 2024-02-30 and 13/13/2024 get this far and
    // are turned down here.
    if (!read.date.isValid())
        return std::nullopt;
    return read;
}

QString dateText(const QDate &today, const QString &current, QString *note,
                 const QLocale &locale) {
    const std::optional<TypedDate> typed = readDate(current, locale);
    if (!typed)
        return today.toString(Qt::ISODate);
    if (typed->ambiguous && note) {
        const bool dayFirst = typed->format.startsWith(QLatin1Char('d'));
        *note = dayFirst ? QStringLiteral("day/month/year") : QStringLiteral("month/day/year");
    }
    // The C locale gives English month names, the only ones readDate knows, so the result can be
    // read again next time.
    return QLocale::c().toString(today, typed->format);
}

QString sizeText(qint64 bytes, const QString &current) {
    const quint64 count = bytes < 0 ? 0 : quint64(bytes);
    // The last word of the current text is taken as the unit. Anything but bytes or KB, an empty
    // text included, gives MB.
    const QString unit = current.simplified().section(QLatin1Char(' '), -1);
    if (unit.compare(QLatin1String("bytes"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("%1 bytes").arg(count);
    const bool kilo = unit.compare(QLatin1String("KB"), Qt::CaseInsensitive) == 0;
    const quint64 size = kilo ? 1024 : 1024 * 1024;
    // Hundredths rounded half up, in whole numbers: floor(rest * 100 / size + 1/2).
    quint64 whole = count / size;
    // 1,572,864 bytes in MB give 50 and so 1.50. 2,097,151 bytes leave a rest of 1,048,575, which
    // rounds to 100 hundredths; the carry below then makes it 2.00 instead of 1.100.
    quint64 hundredths = ((count % size) * 200 + size) / (2 * size);
    if (hundredths == 100) {
        ++whole;
        hundredths = 0;
    }
    return QStringLiteral("%1.%2 %3")
        .arg(whole)
        .arg(hundredths, 2, 10, QLatin1Char('0'))
        .arg(kilo ? QLatin1String("KB") : QLatin1String("MB"));
}

QList<int> linesHoldingVersion(const Placeholders::LineText &lineText, const QString &oldVersion,
                               const QString &newVersion) {
    QList<int> keys;
    const QString old = oldVersion.trimmed();
    // An empty old version would match in almost any text, and an unchanged one leaves nothing to
    // update.
    if (old.isEmpty() || old == newVersion.trimmed())
        return keys;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        if (key != VersionKey && holds(lineText(key), old))
            keys.append(key);
    }
    return keys;
}

} // namespace velmora::Release
