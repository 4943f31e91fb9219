#pragma once

#include "model/GridCells.h"
#include "model/LineTexts.h"

#include "platform/Errors.h"

#include <QStringList>

namespace velmora {

// The Line Order grid's columns: the key (hidden), the category label, then the three texts.
namespace GridColumn {
constexpr int Key = 0;
constexpr int Label = 1;
constexpr int Before = 2;
constexpr int Text = 3;
constexpr int After = 4;
constexpr int Count = 5;
} // namespace GridColumn

// A line the Line Order's walk does not reach: "facts.frm holds line 26 in row 5, after the empty
// key of row 3 where the Line Order ends; nothing is changed", or "... has no row for line 35 ...".
class UnreachedLineError : public PlatformError {
public:
    UnreachedLineError(const QString &formName, int key, int unreachedRow, int stopRow);
};

// The transfers between the line texts and the Line Order grid. Rows are routed by the key in
// column 0: a walk ends at the first empty key cell, keys outside 1 to 81 are skipped, and a key
// that is not an integer raises ConvertError with the writes of earlier rows kept.
namespace LineOrder {

constexpr int GridRows = 82;

// Header row, keys 1 to 81 in rows 1 to 81 and their category labels. Leaves the row count and
// columns 2 to 4 alone.
void initLineOrder(GridCells &grid, const LineTexts &texts);
// Before texts into column 2, texts into column 3, after texts into column 4.
void fieldsToGrid(const LineTexts &texts, GridCells &grid);
// The category label of every row holding the key.
void setLabel(GridCells &grid, int key, const QString &label);
// Columns 2, 3 and 4 into the before, text and after texts, row by row. True when any write
// changed a text, even one that a later row of the same key changed back.
bool gridToFields(const GridCells &grid, LineTexts &texts);
// Writes into the rows of each line the before text, text or after text that differs from what
// the grid held (held: the texts as gridToFields took them from it); every other cell stays as
// it is, so a grid whose texts did not change keeps its bytes.
void changedFieldsToGrid(const LineTexts &texts, const LineTexts &held, GridCells &grid);
// Empties columns 2 to 4 of rows 1 to 81.
void clearLineTexts(GridCells &grid);

// Where the transfers' walk reaches a line: the last row it takes the line from (0: none). When
// it reaches none, the first row beyond the walk's end that holds the line (0: no row holds it)
// and the row whose empty key ends the walk.
struct Reach {
    int row = 0;
    int unreachedRow = 0;
    int stopRow = 0;
};
Reach reach(const GridCells &grid, int key);

// Raises UnreachedLineError when the walk does not reach the line: a text set there would be
// lost at the next transfer. formName names the form in the message.
void requireReached(const GridCells &grid, int key, const QString &formName);

} // namespace LineOrder

// The joined text of the form: one line per grid row 1 to 81, before text + text + after text.
namespace Preview {

// Rows 1 to 81: every line of the form.
constexpr int AllRows = 81;

// The export file's bytes for a preview text: every line followed by CR LF, in UTF-8.
QByteArray exportBytes(const QString &previewText);

} // namespace Preview

} // namespace velmora
