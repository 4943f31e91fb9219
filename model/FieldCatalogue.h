#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace velmora {

// The three boxes of a line, and the editable category box of lines 58 to 81. The number is the
// column code in the box names (Edit_PPRRCC).
enum class BoxColumn { Category = 0, Before = 1, Text = 2, After = 3 };

// One of the 81 lines of a submission form.
struct Line {
    int key;                // 1 to 81, the line's identity
    int page;               // 1 to 7
    int row;                // 1 to 12 on its page
    const char *category;   // caption of the category panel; empty for editable categories
    const char *gridLabel;  // label in the Line Order grid; empty for editable categories
    const char *beforeText; // default before text
    const char *text;       // default text
};

struct Page {
    int number;          // 1 to 7
    const char *caption; // tab caption
    const char *title;   // title panel caption
    int firstKey;
    int rows;
};

// The fixed table of the 81 lines and every lookup the program makes in it.
namespace FieldCatalogue {

constexpr int LineCount = 81;
constexpr int PageCount = 7;
constexpr int EditableCategoryCount = 24;
constexpr int FirstEditableKey = 58;
constexpr int DescriptionKey = 52;
constexpr int PlatformsKey = 27;
constexpr int InstallSupportKey = 33;

const Line &line(int key);
const Page &page(int number);
// The key of a page's row: first key of the page - 1 + row.
int keyAt(int page, int row);

bool hasEditableCategory(int key);
// "Edit_PPRRCC", or "RichEdit_050402" for the Description text box.
QString boxName(int key, BoxColumn column);
QString defaultText(int key, BoxColumn column);
// The fixed grid label of lines 1 to 57; empty for the editable ones (they take their box text).
QString fixedGridLabel(int key);

// The 24 keys whose category is typed by the user, in the order of the category file.
std::array<int, EditableCategoryCount> editableCategoryKeys();

QString defaultAfterText();

} // namespace FieldCatalogue

} // namespace velmora
