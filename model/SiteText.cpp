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

// A key cell's line, or 0 for a key outside 1 to 81 or no number.
int lineOf(QAnyStringView key) {
    const std::optional<int> number = LineOrder::keyNumber(key);
    return number && *number >= 1 && *number <= FieldCatalogue::LineCount ? *number : 0;
}

} // namespace

AppliedLayout applyLayout(CellStore layout, const Facts &facts, const LineTexts &current) {
    const int lines = siteLines(layout);
    std::array<bool, FieldCatalogue::LineCount + 1> held{};
    bool reached = true; // the transfers end at the first empty key
    for (int row = 1; row < layout.rowCount(); ++row) {
        const QAnyStringView keyText = layout.cellView(GridColumn::Key, row);
        reached = reached && !keyText.isEmpty();
        // A checked layout has number keys up to its first empty key only; any other key cell
        // names no line and keeps its row as it is, like a key outside 1 to 81.
        const int key = lineOf(keyText);
        if (key != 0) {
            layout.setCell(GridColumn::Text, row, facts.text(key));
            if (reached)
                held[std::size_t(key)] = true;
        }
    }
    // A row for each line the walk does not reach, all five cells written at once.
    const int first = std::max(layout.rowCount(), 1);
    int row = first;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        row += held[std::size_t(key)] ? 0 : 1;
    if (row > first)
        layout.setRowCount(row);
    row = first;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        if (held[std::size_t(key)])
            continue;
        const QString number = QString::number(key);
        const QString label = FieldCatalogue::hasEditableCategory(key)
                                  ? current.text(key, BoxColumn::Category)
                                  : FieldCatalogue::fixedGridLabel(key);
        const QString before = current.text(key, BoxColumn::Before);
        const QString text = facts.text(key);
        const QString after = current.text(key, BoxColumn::After);
        const QStringView cells[GridColumn::Count] = {number, label, before, text, after};
        layout.setCells(GridColumn::Key, row, cells, GridColumn::Count);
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

} // namespace

Made make(const GridCells &grid, int rows, const Facts &facts, const SiteSettings &settings,
          Checks checks) {
    rows = std::clamp(rows, 0, int(Preview::AllRows));
    std::vector<RowCells> cells(static_cast<std::size_t>(rows));
    for (int row = 1; row <= rows; ++row) {
        RowCells &cell = cells[std::size_t(row - 1)];
        cell.line = lineOf(grid.cell(GridColumn::Key, row));
        cell.before = grid.cell(GridColumn::Before, row);
        cell.text = grid.cell(GridColumn::Text, row);
        cell.after = grid.cell(GridColumn::After, row);
    }
    return makeRows(cells, facts, settings, checks);
}

Made forLayout(CellStore layout, const Facts &facts, const SiteSettings &settings,
               Checks checks) {
    // Apply Layout with the facts in the boxes and no wrappers of their own, GridToFields; then
    // the preview with Modified set: FieldsToGrid and the text of the grid's rows.
    LineTexts texts = textsOf(facts);
    const int rows = siteLines(layout, settings);
    AppliedLayout applied = applyLayout(std::move(layout), facts, texts);
    LineOrder::gridToFields(applied.grid, texts);
    LineOrder::fieldsToGrid(texts, applied.grid);
    return make(applied.grid, rows, facts, settings, checks);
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
