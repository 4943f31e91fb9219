/*
 * Fills a layout with facts and turns the result into a site's text. siteText runs the whole path:
 * applyLayout puts the facts into the grid, two transfers settle the before and after texts, and
 * make expands placeholders, applies the site's settings and joins the rows. previewText and
 * exportBytes are both built on siteText. newForm and formExportBytes stand apart from that path
 * and work on a form's own grid.
 */
#include "document/SiteText.h"

#include "document/LineBreaks.h"
#include "document/LineOrder.h"
#include "platform/Errors.h"

#include <algorithm>
#include <array>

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
    // Counted before rows are added below, so that it gives the layout's own length.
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
    // Row 0 holds no line, so even a layout without rows gets its first line in row 1.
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

// Row 0 is not counted: 4 rows give 3 lines, and an empty store gives 0 rather than -1.
int siteLines(const GridCells &layout) {
    return std::clamp(layout.rowCount() - 1, 0, Preview::AllRows);
}

// A line count of 0 or less in the settings means the layout's own length. A larger count than the
// layout has also takes in the rows applyLayout added.
int siteLines(const GridCells &layout, const SiteSettings &settings) {
    return settings.lines > 0 ? std::min(settings.lines, int(Preview::AllRows))
                              : siteLines(layout);
}

Made make(const GridCells &grid, int rows, const Facts &facts, const SiteSettings &settings,
          Checks checks) {
    Made made;
    Placeholders::Expander expander(facts);
    QStringList lines;
    QList<SiteSettings::SiteLine> checked;
    rows = std::clamp(rows, 0, int(Preview::AllRows));
    lines.reserve(rows);
    for (int row = 1; row <= rows; ++row) {
        const std::optional<int> key = parseInt(grid.cell(GridColumn::Key, row));
        const bool isLine = key && *key >= 1 && *key <= FieldCatalogue::LineCount;
        QList<Placeholders::Problem> problems;
        const QString before = expander.expand(grid.cell(GridColumn::Before, row), &problems);
        const QString text = grid.cell(GridColumn::Text, row);
        // A line's own text names itself when it names its line; another text in its row does
        // not.
        const QString fact = isLine && text == facts.text(*key)
                                 ? expander.expandLine(*key, &problems)
                                 : expander.expand(text, &problems);
        const QString after = expander.expand(grid.cell(GridColumn::After, row), &problems);
        // One row can give several lines, as a fact with a line break does, and an empty row still
        // gives one empty line. The settings change only the fact, not the texts around it.
        lines << LineBreaks::asLf(before + settings.siteFact(fact) + after).split(QLatin1Char('\n'));
        // The same problem in several rows is listed once for the whole text, while each checked
        // line keeps its own full list.
        for (const Placeholders::Problem &problem : std::as_const(problems)) {
            if (!made.placeholders.contains(problem))
                made.placeholders << problem;
        }
        // Rows whose key names no line are printed but not checked. The checks get the expanded
        // fact as it was before siteFact.
        if (isLine && checks == Checks::Run)
            checked << SiteSettings::SiteLine{*key, before, fact, after, facts.category(*key),
                                              problems};
    }
    made.text = lines.join(QLatin1Char('\n'));
    if (checks == Checks::Run)
        made.checks = settings.check(checked);
    return made;
}

Made siteText(const CellStore &layout, const Facts &facts, const SiteSettings &settings) {
    LineTexts texts = textsOf(facts);
    AppliedLayout applied = applyLayout(layout, facts, texts);
    // The order matters: the layout's before and after texts must be in texts before they are
    // copied back over the grid. If key 7 stands in rows 2 and 5 with before texts "A" and "B",
    // both rows end up with "B".
    LineOrder::gridToFields(applied.grid, texts); // Apply Layout
    LineOrder::fieldsToGrid(texts, applied.grid); // the preview command, with Modified set
    // The length is taken from the untouched layout, since the applied grid has grown by the added
    // rows and would print those too.
    return make(applied.grid, siteLines(layout, settings), facts, settings);
}

QString previewText(const CellStore &layout, const Facts &facts) {
    return siteText(layout, facts).text;
}

QByteArray exportBytes(const CellStore &layout, const Facts &facts,
                       const SiteSettings &settings) {
    return Preview::exportBytes(siteText(layout, facts, settings).text);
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
    // The grid needs its size and the start-up order before the texts are copied into its rows.
    LineOrder::initLineOrder(form, texts);
    LineOrder::fieldsToGrid(texts, form);
    return form;
}

// Only the form's cells go in: unlike siteText, no facts are filled in and no site settings are
// applied.
QByteArray formExportBytes(const GridCells &form) {
    return Preview::exportBytes(Preview::text(form));
}

} // namespace velmora::SiteText
