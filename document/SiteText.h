#pragma once

#include "document/CellStore.h"
#include "document/Facts.h"
#include "document/GridCells.h"

#include <QByteArray>
#include <QString>

namespace velmora {

// One set of facts, many sites. A layout is a form read as a grid (its rows, keys, grid labels,
// before and after texts); a site text is what the window exports for a layout filled with a set
// of facts.
namespace SiteText {

// The grid that "Apply Layout" gives the window: the layout's rows and cells, with the text cell
// of every row whose key is 1 to 81 holding that line's fact (rows after an empty key too: the
// layout's own texts of those lines are never used). The window takes it whole and then runs
// GridToFields, which puts the layout's before and after texts into the boxes (those of the last
// row of a repeated key) and leaves every text box with its fact.
CellStore applyLayout(CellStore layout, const Facts &facts);

// The preview that "Send Line Order to Preview" shows right after Apply Layout, worked out with
// the window's own transfers: Apply Layout sets Modified, so the command copies the boxes into
// the grid before it builds the preview. Every row of a repeated key then carries the before and
// after texts of the last of them; rows after an empty key keep their own.
QString previewText(const CellStore &layout, const Facts &facts);

// The site text: what "Export to TextFile" then writes.
QByteArray exportBytes(const CellStore &layout, const Facts &facts);

// A form of the default layout (the start-up order, default before texts, ";" after each line)
// holding the facts: the grid of a new form whose boxes hold them, after Update Line Order.
CellStore newForm(const Facts &facts);

// What opening a form and exporting it writes: the preview of its rows as they stand (opening
// clears Modified, so nothing is copied from the boxes first).
QByteArray formExportBytes(const GridCells &form);

} // namespace SiteText
} // namespace velmora
