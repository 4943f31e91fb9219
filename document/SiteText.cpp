#include "document/SiteText.h"

#include "document/LineOrder.h"
#include "platform/Errors.h"

#include <array>

namespace velmora::SiteText {

namespace {

// The window's line boxes on plain data: the text boxes hold the facts, the before and after
// boxes what the transfers put there.
class SiteBoxes : public LineBoxes {
public:
    explicit SiteBoxes(const Facts &facts) : m_facts(facts) {}

    QString text(int key, BoxColumn column) const override {
        switch (column) {
        case BoxColumn::Text:
            return m_facts.text(key);
        case BoxColumn::Before:
        case BoxColumn::After:
            return isLine(key) ? side(column)[std::size_t(key)] : QString();
        case BoxColumn::Category:
            return m_facts.category(key);
        }
        return QString();
    }

    void setText(int key, BoxColumn column, const QString &text) override {
        if (column == BoxColumn::Text)
            m_facts.setText(key, text);
        else if ((column == BoxColumn::Before || column == BoxColumn::After) && isLine(key))
            side(column)[std::size_t(key)] = text;
    }

private:
    using Texts = std::array<QString, FieldCatalogue::LineCount + 1>;

    static bool isLine(int key) { return key >= 1 && key <= FieldCatalogue::LineCount; }
    Texts &side(BoxColumn column) { return column == BoxColumn::Before ? m_before : m_after; }
    const Texts &side(BoxColumn column) const {
        return column == BoxColumn::Before ? m_before : m_after;
    }

    Facts m_facts;
    Texts m_before;
    Texts m_after;
};

} // namespace

CellStore applyLayout(CellStore layout, const Facts &facts) {
    for (int row = 1; row < layout.rowCount(); ++row) {
        // A checked layout has number keys up to its first empty key only; any other key cell
        // names no line and keeps its row as it is, like a key outside 1 to 81.
        const std::optional<int> key = parseInt(layout.cell(GridColumn::Key, row));
        if (key && *key >= 1 && *key <= FieldCatalogue::LineCount)
            layout.setCell(GridColumn::Text, row, facts.text(*key));
    }
    return layout;
}

QString previewText(const CellStore &layout, const Facts &facts) {
    CellStore grid = applyLayout(layout, facts);
    SiteBoxes boxes(facts);
    LineOrder::gridToFields(grid, boxes); // Apply Layout
    LineOrder::fieldsToGrid(boxes, grid); // the preview command, with Modified set
    return Preview::text(grid);
}

QByteArray exportBytes(const CellStore &layout, const Facts &facts) {
    return Preview::exportBytes(previewText(layout, facts));
}

CellStore newForm(const Facts &facts) {
    SiteBoxes boxes(facts);
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        boxes.setText(key, BoxColumn::Before, FieldCatalogue::defaultText(key, BoxColumn::Before));
        boxes.setText(key, BoxColumn::After, FieldCatalogue::defaultText(key, BoxColumn::After));
    }
    CellStore form;
    form.setColumnCount(GridColumn::Count);
    form.setRowCount(LineOrder::GridRows);
    LineOrder::initLineOrder(form, boxes);
    LineOrder::fieldsToGrid(boxes, form);
    return form;
}

QByteArray formExportBytes(const GridCells &form) {
    return Preview::exportBytes(Preview::text(form));
}

} // namespace velmora::SiteText
