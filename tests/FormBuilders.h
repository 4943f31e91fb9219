#pragma once

#include "model/CellStore.h"
#include "model/LineOrder.h"

#include <QByteArray>
#include <QStringList>

namespace velmora::testing {

// A form of the header row and rows given as "key|label|before|text|after".
inline CellStore formOf(const QStringList &rows) {
    CellStore form;
    form.setColumnCount(GridColumn::Count);
    form.setRowCount(int(rows.size()) + 1);
    const QStringList header{QStringLiteral("Nr."), QString(), QStringLiteral("Before Text"),
                             QStringLiteral("TEXT"), QStringLiteral("After Text")};
    for (int c = 0; c < GridColumn::Count; ++c)
        form.setCell(c, 0, header.at(c));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows.at(r).split(QLatin1Char('|'));
        for (int c = 0; c < GridColumn::Count; ++c)
            form.setCell(c, r + 1, cells.value(c));
    }
    return form;
}

// The file bytes of the same form, quoted by hand: every cell between quotes, inner quotes
// doubled, CR LF after each row.
inline QByteArray formBytes(const QStringList &rows) {
    QByteArray bytes = "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n";
    for (const QString &row : rows) {
        QStringList cells = row.split(QLatin1Char('|'));
        while (cells.size() < GridColumn::Count)
            cells << QString();
        QStringList quoted;
        for (int c = 0; c < GridColumn::Count; ++c) {
            QString cell = cells.at(c);
            cell.replace(QLatin1Char('"'), QLatin1String("\"\""));
            quoted << QLatin1Char('"') + cell + QLatin1Char('"');
        }
        bytes += quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return bytes;
}

} // namespace velmora::testing
