#pragma once

#include "model/Placeholders.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velmora {

// What a new release works out for its lines: the date, the installer's size, and the lines that
// still name the version before.
namespace Release {

constexpr int VersionKey = 26;
constexpr int SizeKey = 28;
constexpr int DateKey = 35;

// The date in the format the line holds now when it is one of yyyy-mm-dd, dd.mm.yyyy or
// mm/dd/yyyy (two digits for day and month, four for the year, blanks around allowed);
// yyyy-mm-dd otherwise.
QString dateText(const QDate &today, const QString &current);

// The size of an installer of that many bytes in the unit the size line ends with now, its last
// word taken whatever its case: "bytes" gives "N bytes", "KB" "N.NN KB", "MB", anything else or
// nothing "N.NN MB". 1 KB = 1,024 bytes, 1 MB = 1,048,576 bytes, two decimals rounded half up.
// A negative count reads as 0.
QString sizeText(qint64 bytes, const QString &current);

// The lines other than the version line whose text still holds the version before, in key order.
// The old version counts only where it stands alone: not inside a longer number ("1.0" is not
// in "11.0", "2.1.0" or "1.0.1"). Nothing when the old version is empty or equal to the new one.
QList<int> linesHoldingVersion(const Placeholders::LineText &lineText, const QString &oldVersion,
                               const QString &newVersion);

} // namespace Release
} // namespace velmora
