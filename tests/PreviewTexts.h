#pragma once

// Texts the tests compare with: the preview worked out straight from a grid's cells, and a site
// text's bytes in one call. The program itself makes them through SiteText::make and
// Preview::exportBytes.

#include "document/FormDocument.h"
#include "model/CellStore.h"
#include "model/Facts.h"
#include "model/GridCells.h"
#include "model/LineBreaks.h"
#include "model/LineOrder.h"
#include "model/SiteSettings.h"
#include "model/SiteText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace velmora {

namespace Preview {

// The preview's lines of grid rows 1 to rows; a line break inside a cell starts a new line.
inline QStringList lines(const GridCells &grid, int rows = AllRows) {
    QStringList result;
    rows = std::clamp(rows, 0, int(AllRows));
    result.reserve(rows);
    for (int row = 1; row <= rows; ++row) {
        QString line = grid.cell(GridColumn::Before, row) + grid.cell(GridColumn::Text, row) +
                       grid.cell(GridColumn::After, row);
        result << LineBreaks::asLf(std::move(line)).split(QLatin1Char('\n'));
    }
    return result;
}

// The preview as plain text, lines separated by "\n".
inline QString text(const GridCells &grid, int rows = AllRows) {
    return lines(grid, rows).join(QLatin1Char('\n'));
}

} // namespace Preview

namespace SiteText {

// The site text as the window previews it right after Apply Layout, without settings.
inline QString previewText(const CellStore &layout, const Facts &facts) {
    return siteText(layout, facts, {}, Checks::Skip).text;
}

// The site text's bytes: what "Export to TextFile" then writes.
inline QByteArray exportBytes(const CellStore &layout, const Facts &facts,
                              const SiteSettings &settings = {}) {
    return Preview::exportBytes(siteText(layout, facts, settings, Checks::Skip).text);
}

// What opening a form and exporting it writes: the preview of its rows as they stand (opening
// clears Modified, so nothing is copied from the boxes first).
inline QByteArray formExportBytes(const GridCells &form) {
    return Preview::exportBytes(Preview::text(form));
}

} // namespace SiteText

// The form's preview as the window builds it, without the site's checks.
inline QString previewText(const FormDocument &document) {
    return document.siteText(SiteText::Checks::Skip).text;
}

} // namespace velmora
