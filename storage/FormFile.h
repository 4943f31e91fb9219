#pragma once

#include "model/CellStore.h"
#include "model/GridCells.h"
#include "platform/FileBatch.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QStringList>

namespace velmora {

// The form file: the whole Line Order grid, one line per row from row 0, every cell between
// double quotes (inner quotes doubled), cells separated by commas, CR LF after every line.
namespace FormFile {

// The file's bytes for the grid, in UTF-8; empty when the grid has no rows or no columns.
QByteArray write(const GridCells &grid);

// The same bytes handed to the sink in pieces of about pieceSize bytes, from one buffer that is
// filled again for each piece; a cell is never split between two pieces unless it alone is
// longer than a piece. Stops once the sink refuses a piece.
constexpr qsizetype PieceSize = 1 << 20;
void writeTo(const GridCells &grid, const FileBatch::Sink &sink, qsizetype pieceSize = PieceSize);

// Fills the grid from a file's bytes. The first line's items give the column count, the lines
// the row count; a line's missing items leave their cells as they were, extra items are
// dropped. Bytes with no line, or a first line without items, leave the grid unchanged.
//
// Lines end at CR, LF or CR LF; a NUL byte ends the text. A quoted item that is not closed on
// its own line takes in the following line breaks when its closing quote comes on a later line
// and is followed by a comma, a blank or the end of that line: that is how the writer stores a
// cell holding line breaks. Otherwise the item is the rest of its line less the last character.
void read(const QByteArray &bytes, GridCells &grid);

// Writes the grid to the file; a grid without rows or columns creates no file. Raises
// FileCreateError. The file is written by TextFile::writeFile: safely, and into a named pipe or
// device directly.
void save(const QString &fileName, const GridCells &grid);

// Writes the grid to the file and the categories to its category file beside it, both or
// neither: both temporary files are written whole before either is put in place. Raises
// FileCreateError naming the file that cannot be written.
void saveWithCategories(const QString &fileName, const GridCells &grid,
                        const QStringList &categories);

// Reads the whole file into a grid of its own and checks that it is a form before anyone uses
// it, so a refused file changes nothing. Raises FileOpenError when it is missing, not a regular
// file or unreadable, and FormFileError when it holds no line, its first line has fewer than 5
// items, it stops inside a quoted item (a file cut short), no line follows the first, or a row
// that the transfers would reach (up to the first empty key) holds a key that is not a number.
// The file is read a piece at a time (TextFile::Reader) and its rows are made as it comes, in
// one pass that checks them too: no buffer of the file's size is made.
CellStore readForm(const QString &fileName);
// The same, with every byte of the file (past a NUL too) put into hash as it is read, and
// pieceSize bytes read at a time (a row longer than that is read in several).
CellStore readForm(const QString &fileName, QCryptographicHash *hash,
                   qsizetype pieceSize = PieceSize);

// What a form of fewer rows than the 81 lines says when it is opened: "NAME holds N of the 81
// lines." (a copy that lost its end opens all the same); empty for a form
// that holds them all. rowCount counts the header row.
QString shortFormWarning(const QString &name, int rowCount);

// The same check on bytes already read; grid is filled only when they pass (a store without
// rows is filled as they are read and given back what it held when they do not).
void readChecked(const QByteArray &bytes, const QString &fileName, GridCells &grid);

} // namespace FormFile
} // namespace velmora
