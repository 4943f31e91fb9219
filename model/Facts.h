#pragma once

#include "model/FieldCatalogue.h"
#include "model/GridCells.h"
#include "model/LineTexts.h"

#include <QString>

#include <array>

namespace velmora {

// The facts of a form: the text of each of the 81 lines and the 24 editable categories. The
// before and after texts and the line order are not facts; they belong to a site's layout.
class Facts {
public:
    // Every line with its default text ("Never expires" for the expiry line), every editable
    // category "???".
    static Facts defaults();
    // The texts and categories of a form's lines (the Description with CR LF line breaks).
    static Facts fromTexts(const LineTexts &texts);
    // The facts of a form file read as a grid, as the window's boxes hold them after opening it
    // at start-up: each line's text is that of the last row holding its key that GridToFields
    // reaches (the Description with CR LF line breaks, as its box gives them), a line whose key
    // stands in no such row keeps its default text; the categories are those of its category
    // file. Raises ConvertError for a key that is not a number.
    static Facts fromForm(const GridCells &form, const QStringList &categories);

    // Keys 1 to 81; any other key reads empty and is not written.
    QString text(int key) const;
    void setText(int key, const QString &text);

    // Keys 58 to 81 (FieldCatalogue::hasEditableCategory); any other key reads empty and is
    // not written.
    QString category(int key) const;
    void setCategory(int key, const QString &text);

    // The 24 editable categories in the order of the category file.
    QStringList categories() const;
    void setCategories(const QStringList &texts);

    bool operator==(const Facts &other) const;
    bool operator!=(const Facts &other) const { return !(*this == other); }

private:
    std::array<QString, FieldCatalogue::LineCount + 1> m_texts;              // by key
    std::array<QString, FieldCatalogue::EditableCategoryCount> m_categories; // by key - 58
};

} // namespace velmora
