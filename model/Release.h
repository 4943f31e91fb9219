#pragma once

#include "model/Placeholders.h"

#include <QDate>
#include <QLocale>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// What a new release works out for its lines: the date, the installer's size, and the lines that
// still name the version before.
namespace Release {

constexpr int VersionKey = 26;
constexpr int SizeKey = 28;
constexpr int DateKey = 35;

// A date as an author types it: the date and the format it is typed in, as a QDate format
// ("dd/MM/yyyy", "MMM d, yyyy", "yyyy-MM-dd"), so that another date can be written the same way.
// Read are year-first dates (2023-02-10, 2023/2/1, 2023.02.10), day or month first ones with
// "/", "-" or "." and a four-digit year, and dates with an English month name (Feb 10, 2023;
// 10 February 2023). A date with dots or dashes is day first unless the second number
// is above 12; with "/" the one above 12 is the day, and where both are 12 or less the locale's
// order decides (ambiguous is then set; the C locale reads month first). Nothing
// when the text is no such date or names no real day (a month of 13, the 30th of February).
struct TypedDate {
    QDate date;
    QString format;
    bool ambiguous = false; // day and month could be either: the locale's order was taken
};
std::optional<TypedDate> readDate(const QString &text, const QLocale &locale = QLocale());

// The date in the format the line holds now (see readDate), yyyy-mm-dd when it holds no date.
// With note, where the line's day and month could not be told apart, which order was taken.
QString dateText(const QDate &today, const QString &current, QString *note = nullptr,
                 const QLocale &locale = QLocale());

// The size of an installer of that many bytes in the unit the size line ends with now, its last
// word taken whatever its case: "bytes" gives "N bytes", "KB" "N.NN KB", "MB", anything else or
// nothing "N.NN MB". 1 KB = 1,024 bytes, 1 MB = 1,048,576 bytes, two decimals rounded half up.
// A negative count reads as 0.
QString sizeText(qint64 bytes, const QString &current);

// The lines other than the version line whose text still holds the version before, in key order.
// The old version counts only where it stands alone: not inside a longer number ("1.0" is not
// in "11.0", "2.1.0" or "1.0.1"), and not as the version of a licence ("LGPL-2.1+", "GPL v2.1",
// "Apache-2.0"), where a number names a licence's text, not the program. A download address or
// file name holding it is named. Nothing when the old version is empty or equal to the new one.
QList<int> linesHoldingVersion(const Placeholders::LineText &lineText, const QString &oldVersion,
                               const QString &newVersion);

} // namespace Release
} // namespace velmora
