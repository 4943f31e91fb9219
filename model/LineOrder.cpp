/*
 * Copies texts between the line texts and the rows of a grid, where the key in a row, not its
 * position, says which line it holds. The transfers share one walk, forEachKeyedRow, and run it
 * once per text column, so a grid may list the lines in any order, leave some out or repeat them.
 * reach follows the same stopping rule to tell whether a text set for a line would come through,
 * and requireReached turns a miss into an error. exportBytes stands apart and encodes the joined
 * text for a file.
 */
#include "model/LineOrder.h"

#include "platform/Errors.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>

#include <cstring>

namespace velmora {

namespace {

BoxColumn boxColumnFor(int gridColumn) {
    switch (gridColumn) {
    case GridColumn::Before:
        return BoxColumn::Before;
    case GridColumn::Text:
        return BoxColumn::Text;
    default:
        return BoxColumn::After;
    }
}

// Walks rows 1 to rowCount - 1 as the transfers do and calls visit(row, key) for every row whose
// key lies in 1 to 81.
template <class Visit> void forEachKeyedRow(const GridCells &grid, Visit &&visit) {
    const int last = grid.rowCount() - 1;
    for (int row = 1; row <= last; ++row) {
        const QString keyText = grid.cell(GridColumn::Key, row);
        if (keyText.isEmpty())
            return;
        const int key = toInt(keyText);
        if (key >= 1 && key <= FieldCatalogue::LineCount)
            visit(row, key);
    }
}

} // namespace

UnreachedLineError::UnreachedLineError(const QString &formName, int key, int unreachedRow,
                                       int stopRow)
    : PlatformError(
          unreachedRow > 0
              ? QCoreApplication::translate("LineOrder",
                                            "%1 holds line %2 in row %3 of its Line Order, after "
                                            "the empty key of row %4 where the Line Order ends, "
                                            "so the line cannot be kept there; nothing is changed")
                    .arg(formName)
                    .arg(key)
                    .arg(unreachedRow)
                    .arg(stopRow)
              : QCoreApplication::translate("LineOrder",
                                            "%1 has no row for line %2 in its Line Order, so the "
                                            "line cannot be kept there; nothing is changed")
                    .arg(formName)
                    .arg(key)) {}

namespace LineOrder {

void initLineOrder(GridCells &grid, const LineTexts &texts) {
    for (int row = 1; row <= FieldCatalogue::LineCount; ++row)
        grid.setCell(GridColumn::Key, row, QString::number(row));
    grid.setCell(GridColumn::Key, 0, QStringLiteral("Nr."));
    grid.setCell(GridColumn::Label, 0, QString());
    grid.setCell(GridColumn::Before, 0, QStringLiteral("Before Text"));
    grid.setCell(GridColumn::Text, 0, QStringLiteral("TEXT"));
    grid.setCell(GridColumn::After, 0, QStringLiteral("After Text"));
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        // Row and key are equal at this point, so the label can be written by key; in a grid with
        // its rows reordered, setLabel has to search for the row.
        const QString label = FieldCatalogue::hasEditableCategory(key)
                                  ? texts.text(key, BoxColumn::Category)
                                  : FieldCatalogue::fixedGridLabel(key);
        grid.setCell(GridColumn::Label, key, label);
    }
}

void fieldsToGrid(const LineTexts &texts, GridCells &grid) {
    for (int column : {GridColumn::Before, GridColumn::Text, GridColumn::After}) {
        const BoxColumn box = boxColumnFor(column);
        forEachKeyedRow(grid,
                        [&](int row, int key) { grid.setCell(column, row, texts.text(key, box)); });
    }
}

void setLabel(GridCells &grid, int key, const QString &label) {
    forEachKeyedRow(grid, [&](int row, int rowKey) {
        if (rowKey == key)
            grid.setCell(GridColumn::Label, row, label);
    });
}

bool gridToFields(const GridCells &grid, LineTexts &texts) {
    bool changed = false;
    for (int column : {GridColumn::Before, GridColumn::Text, GridColumn::After}) {
        const BoxColumn box = boxColumnFor(column);
        // A key that stands in several rows ends with the text of the last of them.
        forEachKeyedRow(grid, [&](int row, int key) {
            if (texts.setText(key, box, grid.cell(column, row)))
                changed = true;
        });
    }
    return changed;
}

void changedFieldsToGrid(const LineTexts &texts, const LineTexts &held, GridCells &grid) {
    for (int column : {GridColumn::Before, GridColumn::Text, GridColumn::After}) {
        const BoxColumn box = boxColumnFor(column);
        forEachKeyedRow(grid, [&](int row, int key) {
            if (texts.text(key, box) != held.text(key, box))
                grid.setCell(column, row, texts.text(key, box));
        });
    }
}

Reach reach(const GridCells &grid, int key) {
    Reach found;
    const int last = grid.rowCount() - 1;
    int row = 1;
    for (; row <= last; ++row) {
        const QString keyText = grid.cell(GridColumn::Key, row);
        if (keyText.isEmpty())
            break;
        // No break on a hit: the last row with the key counts, as it does in gridToFields.
        if (parseInt(keyText) == key)
            found.row = row;
    }
    // When row has run past last, the walk met no empty key and there is no stop row to report.
    if (found.row > 0 || row > last)
        return found;
    found.stopRow = row;
    for (int beyond = row + 1; beyond <= last; ++beyond) {
        if (parseInt(grid.cell(GridColumn::Key, beyond)) == key) {
            found.unreachedRow = beyond;
            break;
        }
    }
    return found;
}

void requireReached(const GridCells &grid, int key, const QString &formName) {
    const Reach found = reach(grid, key);
    if (found.row == 0)
        throw UnreachedLineError(formName, key, found.unreachedRow, found.stopRow);
}

void clearLineTexts(GridCells &grid) {
    for (int row = 1; row <= FieldCatalogue::LineCount; ++row) {
        for (int column : {GridColumn::Before, GridColumn::Text, GridColumn::After})
            grid.setCell(column, row, QString());
    }
}

} // namespace LineOrder

namespace Preview {

QByteArray exportBytes(const QString &previewText) {
    // In one pass: the text is encoded whole (a line break is never part of a surrogate pair, so
    // that is the bytes of its lines one by one), then each LF becomes CR LF.
    const QByteArray utf8 = previewText.toUtf8();
    const char *data = utf8.constData();
    const qsizetype size = utf8.size();
    qsizetype breaks = 0;
    for (const char *p = data;
         (p = static_cast<const char *>(std::memchr(p, '\n', std::size_t(data + size - p)))); ++p)
        ++breaks;
    // Room for the text, one CR for each LF and the closing CR LF: "a\nb" takes 3 + 1 + 2 = 6
    // bytes, and an empty text gives CR LF alone. The writes below must fill exactly this size, as
    // the bytes start uninitialized.
    QByteArray bytes(size + breaks + 2, Qt::Uninitialized);
    char *out = bytes.data();
    const char *from = data;
    const char *end = data + size;
    // A text that ends with LF leaves this loop with from at end, and the closing CR LF then adds
    // one more, empty line.
    while (from < end) {
        const char *lf =
            static_cast<const char *>(std::memchr(from, '\n', std::size_t(end - from)));
        const char *stop = lf ? lf : end;
        std::memcpy(out, from, std::size_t(stop - from));
        out += stop - from;
        if (!lf)
            break;
        *out++ = '\r';
        *out++ = '\n';
        from = lf + 1;
    }
    *out++ = '\r';
    *out++ = '\n';
    return bytes;
}

} // namespace Preview

} // namespace velmora
