#include "model/SiteText.h"

#include "model/LineBreaks.h"
#include "model/LineOrder.h"
#include "platform/Errors.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velmora::SiteText {

namespace {

// The facts as line texts, with no before or after text.
LineTexts textsOf(const Facts &facts) {
    LineTexts texts;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        texts.setText(key, BoxColumn::Text, facts.text(key));
        texts.setText(key, BoxColumn::Category, facts.category(key));
    }
    return texts;
}

} // namespace

AppliedLayout applyLayout(CellStore layout, const Facts &facts, const LineTexts &current) {
    const int lines = siteLines(layout);
    std::array<bool, FieldCatalogue::LineCount + 1> held{};
    bool reached = true; // the transfers end at the first empty key
    for (int row = 1; row < layout.rowCount(); ++row) {
        const QString keyText = layout.cell(GridColumn::Key, row);
        reached = reached && !keyText.isEmpty();
        // A checked layout has number keys up to its first empty key only; any other key cell
        // names no line and keeps its row as it is, like a key outside 1 to 81.
        const std::optional<int> key = parseInt(keyText);
        if (key && *key >= 1 && *key <= FieldCatalogue::LineCount) {
            layout.setCell(GridColumn::Text, row, facts.text(*key));
            if (reached)
                held[std::size_t(*key)] = true;
        }
    }
    int row = std::max(layout.rowCount(), 1);
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        if (held[std::size_t(key)])
            continue;
        layout.setRowCount(row + 1);
        layout.setCell(GridColumn::Key, row, QString::number(key));
        layout.setCell(GridColumn::Label, row,
                       FieldCatalogue::hasEditableCategory(key)
                           ? current.text(key, BoxColumn::Category)
                           : FieldCatalogue::fixedGridLabel(key));
        layout.setCell(GridColumn::Before, row, current.text(key, BoxColumn::Before));
        layout.setCell(GridColumn::Text, row, facts.text(key));
        layout.setCell(GridColumn::After, row, current.text(key, BoxColumn::After));
        ++row;
    }
    return {std::move(layout), lines};
}

int siteLines(const GridCells &layout) {
    return std::clamp(layout.rowCount() - 1, 0, Preview::AllRows);
}

int siteLines(const GridCells &layout, const SiteSettings &settings) {
    return settings.lines > 0 ? std::min(settings.lines, int(Preview::AllRows))
                              : siteLines(layout);
}

namespace {

// One row of a grid as a site text reads it: its line (the key when it is 1 to 81, else 0) and
// its before text, text and after text.
struct RowCells {
    int line = 0;
    QString before;
    QString text;
    QString after;
};

int lineOf(const std::optional<int> &key) {
    return key && *key >= 1 && *key <= FieldCatalogue::LineCount ? *key : 0;
}

// Appends a piece of a row with each line break as LF, as LineBreaks::asLf does to the whole row:
// a CR that ends one piece and an LF that starts the next are one break (afterCr carries it).
void appendAsLf(QString &out, QStringView piece, bool &afterCr) {
    const qsizetype size = piece.size();
    if (size == 0)
        return;
    const QChar *chars = piece.data();
    qsizetype i = afterCr && chars[0] == QLatin1Char('\n') ? 1 : 0;
    qsizetype copied = i;
    for (; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (c > u'\r' && c != QChar::ParagraphSeparator)
            continue;
        if (c == u'\r') {
            out.append(chars + copied, i - copied);
            out.append(QLatin1Char('\n'));
            if (i + 1 < size && chars[i + 1] == QLatin1Char('\n'))
                ++i;
            copied = i + 1;
        } else if (c == QChar::ParagraphSeparator) {
            out.append(chars + copied, i - copied);
            out.append(QLatin1Char('\n'));
            copied = i + 1;
        }
    }
    out.append(chars + copied, size - copied);
    afterCr = chars[size - 1] == QLatin1Char('\r');
}

// The site text of the rows: each row's before text, fact and after text with their
// placeholders replaced, one row a line, a line break inside starting a new line.
Made makeRows(const std::vector<RowCells> &rows, const Facts &facts, const SiteSettings &settings,
              Checks checks) {
    Made made;
    Placeholders::Expander expander(facts);
    QList<SiteSettings::SiteLine> checked;
    if (checks == Checks::Run)
        checked.reserve(qsizetype(rows.size()));
    qsizetype length = 0;
    for (const RowCells &row : rows)
        length += row.before.size() + row.text.size() + row.after.size() + 1;
    made.text.reserve(length + length / 8);
    bool first = true;
    for (const RowCells &row : rows) {
        QList<Placeholders::Problem> problems;
        const QString before = expander.expand(row.before, &problems);
        // A line's own text names itself when it names its line; another text in its row does
        // not.
        const QString fact = row.line != 0 && row.text == facts.text(row.line)
                                 ? expander.expandLine(row.line, &problems)
                                 : expander.expand(row.text, &problems);
        const QString after = expander.expand(row.after, &problems);
        if (!first)
            made.text.append(QLatin1Char('\n'));
        first = false;
        bool afterCr = false;
        appendAsLf(made.text, before, afterCr);
        appendAsLf(made.text, settings.siteFact(fact), afterCr);
        appendAsLf(made.text, after, afterCr);
        for (const Placeholders::Problem &problem : std::as_const(problems)) {
            if (!made.placeholders.contains(problem))
                made.placeholders << problem;
        }
        if (row.line != 0 && checks == Checks::Run)
            checked << SiteSettings::SiteLine{
                row.line, before, fact, after, facts.category(row.line), problems};
    }
    if (checks == Checks::Run)
        made.checks = settings.check(checked);
    return made;
}

// Rows 1 to rows of the grid that Apply Layout and the preview command make of the layout (see
// applyLayout and siteText), read from the layout's own cells: the key cells of all its rows, and
// the other cells only of the rows and keys the text takes.
std::vector<RowCells> appliedRows(const GridCells &layout, const Facts &facts, int rows) {
    const int count = layout.rowCount();
    // The transfers walk the rows up to the first empty key; a key there that is not a number
    // stops them with ConvertError.
    std::vector<int> lines(std::size_t(std::max(count, 1)), 0);
    int walkEnd = count; // the first row with an empty key, or the row count
    std::array<int, FieldCatalogue::LineCount + 1> lastRow{}; // the last walked row of a line
    for (int row = 1; row < count; ++row) {
        const QString keyText = layout.cell(GridColumn::Key, row);
        if (walkEnd == count && keyText.isEmpty())
            walkEnd = row;
        if (row < walkEnd) {
            const int line = lineOf(toInt(keyText));
            lines[std::size_t(row)] = line;
            if (line != 0)
                lastRow[std::size_t(line)] = row;
        } else {
            lines[std::size_t(row)] = lineOf(parseInt(keyText));
        }
    }
    // Apply Layout adds a row for each line that no walked row holds, in key order, after the
    // layout's rows; the walk reaches them when no key of the layout is empty.
    std::vector<int> added;
    for (int line = 1; line <= FieldCatalogue::LineCount; ++line) {
        if (lastRow[std::size_t(line)] == 0)
            added.push_back(line);
    }
    const int firstAdded = std::max(count, 1);
    const bool addedWalked = walkEnd == count;

    // The texts the boxes hold after Apply Layout: the facts (the Description with CR LF
    // breaks, as its box gives them back), and each line's before and after texts from the last
    // walked row holding it (none for a line that no row holds).
    QString description;
    bool descriptionMade = false;
    const auto boxText = [&](int line) {
        if (line != FieldCatalogue::DescriptionKey)
            return facts.text(line);
        if (!descriptionMade) {
            description = LineTexts::withDescriptionBreaks(facts.text(line));
            descriptionMade = true;
        }
        return description;
    };

    std::vector<RowCells> result(static_cast<std::size_t>(std::max(rows, 0)));
    for (int row = 1; row <= rows; ++row) {
        RowCells &cells = result[std::size_t(row - 1)];
        if (row < count) {
            const int line = lines[std::size_t(row)];
            cells.line = line;
            if (line != 0 && row < walkEnd) {
                const int last = lastRow[std::size_t(line)];
                cells.before = layout.cell(GridColumn::Before, last);
                cells.text = boxText(line);
                cells.after = layout.cell(GridColumn::After, last);
            } else {
                cells.before = layout.cell(GridColumn::Before, row);
                cells.text = line != 0 ? facts.text(line) : layout.cell(GridColumn::Text, row);
                cells.after = layout.cell(GridColumn::After, row);
            }
        } else if (row >= firstAdded && std::size_t(row - firstAdded) < added.size()) {
            // An added row has no before or after text of its own, nor does its line anywhere.
            const int line = added[std::size_t(row - firstAdded)];
            cells.line = line;
            cells.text = addedWalked ? boxText(line) : facts.text(line);
        }
    }
    return result;
}

} // namespace

Made make(const GridCells &grid, int rows, const Facts &facts, const SiteSettings &settings,
          Checks checks) {
    rows = std::clamp(rows, 0, int(Preview::AllRows));
    std::vector<RowCells> cells(static_cast<std::size_t>(rows));
    for (int row = 1; row <= rows; ++row) {
        RowCells &cell = cells[std::size_t(row - 1)];
        cell.line = lineOf(parseInt(grid.cell(GridColumn::Key, row)));
        cell.before = grid.cell(GridColumn::Before, row);
        cell.text = grid.cell(GridColumn::Text, row);
        cell.after = grid.cell(GridColumn::After, row);
    }
    return makeRows(cells, facts, settings, checks);
}

Made siteText(const CellStore &layout, const Facts &facts, const SiteSettings &settings,
              Checks checks) {
    // The same text as Apply Layout (applyLayout and gridToFields on the facts' texts), the
    // preview command with Modified set (fieldsToGrid) and make over the applied grid.
    const int rows = std::clamp(siteLines(layout, settings), 0, int(Preview::AllRows));
    return makeRows(appliedRows(layout, facts, rows), facts, settings, checks);
}


CellStore newForm(const Facts &facts) {
    LineTexts texts = textsOf(facts);
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        texts.setText(key, BoxColumn::Before, FieldCatalogue::defaultText(key, BoxColumn::Before));
        texts.setText(key, BoxColumn::After, FieldCatalogue::defaultText(key, BoxColumn::After));
    }
    CellStore form;
    form.setColumnCount(GridColumn::Count);
    form.setRowCount(LineOrder::GridRows);
    LineOrder::initLineOrder(form, texts);
    LineOrder::fieldsToGrid(texts, form);
    return form;
}

} // namespace velmora::SiteText
