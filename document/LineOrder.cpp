#include "document/LineOrder.h"

#include "platform/Errors.h"

#include <QByteArray>

#include <array>
#include <optional>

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

namespace LineOrder {

void initLineOrder(GridCells &grid, const LineBoxes &boxes) {
    for (int row = 1; row <= FieldCatalogue::LineCount; ++row)
        grid.setCell(GridColumn::Key, row, QString::number(row));
    grid.setCell(GridColumn::Key, 0, QStringLiteral("Nr."));
    grid.setCell(GridColumn::Label, 0, QString());
    grid.setCell(GridColumn::Before, 0, QStringLiteral("Before Text"));
    grid.setCell(GridColumn::Text, 0, QStringLiteral("TEXT"));
    grid.setCell(GridColumn::After, 0, QStringLiteral("After Text"));
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        const QString label = FieldCatalogue::hasEditableCategory(key)
                                  ? boxes.text(key, BoxColumn::Category)
                                  : FieldCatalogue::fixedGridLabel(key);
        grid.setCell(GridColumn::Label, key, label);
    }
}

void fieldsToGrid(const LineBoxes &boxes, GridCells &grid) {
    for (int column : {GridColumn::Before, GridColumn::Text, GridColumn::After}) {
        const BoxColumn box = boxColumnFor(column);
        forEachKeyedRow(grid,
                        [&](int row, int key) { grid.setCell(column, row, boxes.text(key, box)); });
    }
}

bool gridToFields(const GridCells &grid, LineBoxes &boxes) {
    bool changedBack = false;
    for (int column : {GridColumn::Before, GridColumn::Text, GridColumn::After}) {
        const BoxColumn box = boxColumnFor(column);
        // A key that stands in several rows ends with the text of the last of them, so each box
        // is written once with that text; a long form then costs one write per box, not per row.
        // Whether a row-by-row walk would have changed the box on the way is remembered.
        std::array<std::optional<QString>, FieldCatalogue::LineCount + 1> texts;
        std::array<bool, FieldCatalogue::LineCount + 1> changedOnTheWay{};
        const auto writeBoxes = [&] {
            for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
                if (!texts[key])
                    continue;
                if (changedOnTheWay[key] && boxes.text(key, box) == *texts[key])
                    changedBack = true;
                boxes.setText(key, box, *texts[key]);
            }
        };
        try {
            forEachKeyedRow(grid, [&](int row, int key) {
                QString text = grid.cell(column, row);
                if (texts[key] && *texts[key] != text)
                    changedOnTheWay[key] = true;
                else if (!texts[key] && boxes.text(key, box) != text)
                    changedOnTheWay[key] = true;
                texts[key] = std::move(text);
            });
        } catch (...) {
            // The rows before a bad key were transferred.
            writeBoxes();
            throw;
        }
        writeBoxes();
    }
    return changedBack;
}

void clearLineTexts(GridCells &grid) {
    for (int row = 1; row <= FieldCatalogue::LineCount; ++row) {
        for (int column : {GridColumn::Before, GridColumn::Text, GridColumn::After})
            grid.setCell(column, row, QString());
    }
}

QString oneLine(QString text) {
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return text;
}

} // namespace LineOrder

namespace Preview {

QStringList lines(const GridCells &grid) {
    QStringList result;
    result.reserve(FieldCatalogue::LineCount);
    for (int row = 1; row <= FieldCatalogue::LineCount; ++row) {
        QString line = grid.cell(GridColumn::Before, row) + grid.cell(GridColumn::Text, row) +
                       grid.cell(GridColumn::After, row);
        // A line break inside a cell (CR LF, a lone CR or LF, or a paragraph separator) starts
        // a new preview line.
        line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        line.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        result << line.split(QLatin1Char('\n'));
    }
    return result;
}

QString text(const GridCells &grid) {
    return lines(grid).join(QLatin1Char('\n'));
}

QByteArray exportBytes(const QString &previewText) {
    QByteArray bytes;
    const QStringList previewLines = previewText.split(QLatin1Char('\n'));
    for (const QString &line : previewLines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace Preview

} // namespace velmora
