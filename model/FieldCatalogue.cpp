/*
 * Answers lookups about the form's fixed layout from two constant tables, one of pages and one of
 * lines. A key from 1 to LineCount picks a line, whose page and row lead to the name of its box;
 * keyAt goes the other way, from page and row to key. Default texts and grid labels are read from
 * the same line entry. Nothing here changes after start-up, so the references handed out by line
 * and page stay valid throughout the run.
 */
#include "model/FieldCatalogue.h"

#include <QtGlobal>

namespace velmora::FieldCatalogue {

namespace {

// The entries must stay in page number order, as page() indexes by number - 1. Each first key is
// the one before plus that page's line count, for example 49 + 9 = 58 for page 6, and must agree
// with the page and row columns of kLines, or keyAt and boxName would disagree about a line.
const Page kPages[PageCount] = {
    {1, "Company", "Company Information", 1, 12},
    {2, "Author", "Autor Information", 13, 12},
    {3, "Application", "Application Information", 25, 12},
    {4, "URL", "URL Information", 37, 12},
    {5, "Description", "Application Description", 49, 9},
    {6, "Another [1]", "Another [1]", 58, 12},
    {7, "Another [2]", "Another [2]", 70, 12},
};

// key, page, row, category on the page, label in the grid, default before text, default text
const Line kLines[LineCount] = {
    {1, 1, 1, "Name", "Comp. Name", "CompanyName=", ""},
    {2, 1, 2, "Short Name", "Comp. Short Name", "CompanyShortName=", ""},
    {3, 1, 3, "Adress [Line 1]", "Comp. Adress Line 1", "CompanyAdressLine1=", ""},
    {4, 1, 4, "Adress [Line 2]", "Comp. Adress Line 2", "CompanyAdressLine2=", ""},
    {5, 1, 5, "Zip / Postal Code", "Comp. Zip Code", "CompanyZipCode=", ""},
    {6, 1, 6, "Province", "Comp. Province", "CompanyProvince=", ""},
    {7, 1, 7, "State", "Comp. State", "CompanyState=", ""},
    {8, 1, 8, "Telephone", "Comp. Telephone", "CompanyTelephone=", ""},
    {9, 1, 9, "Fax", "Comp. Fax", "CompanyFax=", ""},
    {10, 1, 10, "e-mail", "Comp. e-mail", "Companye-mail=", ""},
    {11, 1, 11, "Home Page", "Comp. Home Page", "CompanyHomePage=", ""},
    {12, 1, 12, "Logo Image URL", "Comp. Logo Image", "CompanyLogo=", ""},
    {13, 2, 1, "First Name", "Aut. First Name", "AuthorFirstName=", ""},
    {14, 2, 2, "Last Name", "Aut. Last Name", "AuthorLastName=", ""},
    {15, 2, 3, "Adress [Line 1]", "Aut. Adress Line 1", "AuthorAdressLine1=", ""},
    {16, 2, 4, "Adress [Line 2]", "Aut. Adress Line 2", "AuthorAdressLine2=", ""},
    {17, 2, 5, "Zip / Postal Code", "Aut. Zip Code", "AuthorZipCode=", ""},
    {18, 2, 6, "Province", "Aut. Province", "AuthorProvince=", ""},
    {19, 2, 7, "State", "Aut. State", "AuthorState=", ""},
    {20, 2, 8, "Telephone", "Aut. Telephone", "AuthorTelephone=", ""},
    {21, 2, 9, "Fax", "Aut. Fax", "AuthorFax=", ""},
    {22, 2, 10, "e-mail", "Aut. e-mail", "AuthorE-mail=", ""},
    {23, 2, 11, "Home Page", "Aut. Home Page", "AuthorHomePage=", ""},
    {24, 2, 12, "", "Aut. ", "", ""},
    {25, 3, 1, "Name", "App. Name", "AppName=", ""},
    {26, 3, 2, "Version", "App. Version", "AppVersion=", ""},
    {27, 3, 3, "Platforms", "App. Platforms", "AppPlatforms=", ""},
    {28, 3, 4, "Size", "App. Size", "AppSize=", ""},
    {29, 3, 5, "Requirements", "App. Requirements", "AppRequirements=", ""},
    {30, 3, 6, "Application Type", "App. Type", "AppType=", ""},
    {31, 3, 7, "Cost", "App. Cost", "AppCost=", ""},
    {32, 3, 8, "Expiration", "App. Expiration", "AppExpiration=", "Never expires"},
    {33, 3, 9, "Install Suport", "App. Install", "AppInstallSuport=", ""},
    {34, 3, 10, "e-mail", "App. e-mail", "AppE-mail=", ""},
    {35, 3, 11, "Creation Date", "App. Creation Date", "AppCreationDate=", ""},
    {36, 3, 12, "", "App.", "", ""},
    {37, 4, 1, "HTTP Download", "URL HTTP Download 1", "AppHttpDownload1=", ""},
    {38, 4, 2, "HTTP Download 2", "URL HTTP Download 2", "AppHttpDownload2=", ""},
    {39, 4, 3, "FTP Download", "URL FTP Download 1", "AppFtpDownload1=", ""},
    {40, 4, 4, "FTP Download 2", "URL FTP Download 2", "AppFtpDownload2=", ""},
    {41, 4, 5, "Additional Location", "URL Additional 1", "AppAditionalLocation1=", ""},
    {42, 4, 6, "Additional Location 2", "URL Additional 2", "AppAditionalLocation2=", ""},
    {43, 4, 7, "Additional Location 3", "URL Additional 3", "AppAditionalLocation3=", ""},
    {44, 4, 8, "Program Icon", "URL Icon", "AppIcon=", ""},
    {45, 4, 9, "Screenshot", "URL Screenshot", "AppScreenshot=", ""},
    {46, 4, 10, "App`s Home Page", "URL Home Page", "AppHomePage=", ""},
    {47, 4, 11, "", "URL", "", ""},
    {48, 4, 12, "", "URL", "", ""},
    {49, 5, 1, "App Main Category", "Desc. Main Category", "AppMainCategory=", ""},
    {50, 5, 2, "App Sec. Category", "Desc. Second. Category", "AppSecondaryCategory=", ""},
    {51, 5, 3, "Short Description", "Desc. Short Description", "AppShortDescription=", ""},
    {52, 5, 4, "Description", "Desc. Description", "AppDescription=", ""},
    {53, 5, 5, "Keywords", "Desc. Keywords", "AppKeywords=", ""},
    {54, 5, 6, "", "Desc. ", "", ""},
    {55, 5, 7, "", "Desc. ", "", ""},
    {56, 5, 8, "", "Desc. ", "", ""},
    {57, 5, 9, "", "Desc. ", "", ""},
    {58, 6, 1, "", "", "", ""},
    {59, 6, 2, "", "", "", ""},
    {60, 6, 3, "", "", "", ""},
    {61, 6, 4, "", "", "", ""},
    {62, 6, 5, "", "", "", ""},
    {63, 6, 6, "", "", "", ""},
    {64, 6, 7, "", "", "", ""},
    {65, 6, 8, "", "", "", ""},
    {66, 6, 9, "", "", "", ""},
    {67, 6, 10, "", "", "", ""},
    {68, 6, 11, "", "", "", ""},
    {69, 6, 12, "", "", "", ""},
    {70, 7, 1, "", "", "", ""},
    {71, 7, 2, "", "", "", ""},
    {72, 7, 3, "", "", "", ""},
    {73, 7, 4, "", "", "", ""},
    {74, 7, 5, "", "", "", ""},
    {75, 7, 6, "", "", "", ""},
    {76, 7, 7, "", "", "", ""},
    {77, 7, 8, "", "", "", ""},
    {78, 7, 9, "", "", "", ""},
    {79, 7, 10, "", "", "", ""},
    {80, 7, 11, "", "", "", ""},
    {81, 7, 12, "", "", "", ""},
};

} // namespace

// The key is turned straight into an index, so kLines must hold its keys in order without gaps.
// The assertion is gone in release builds, so callers must pass a key in range.
const Line &line(int key) {
    Q_ASSERT(key >= 1 && key <= LineCount);
    return kLines[key - 1];
}

const Page &page(int number) {
    Q_ASSERT(number >= 1 && number <= PageCount);
    return kPages[number - 1];
}

// Rows count from 1, hence the - 1: page 5, row 4 gives 49 - 1 + 4 = 52. The row is not checked
// against the page's length, so row 10 of page 5, which has nine, gives 58, the first key of page
// 6.
int keyAt(int pageNumber, int row) {
    return page(pageNumber).firstKey - 1 + row;
}

// Tests the lower bound only; a key above LineCount passes as well, so callers that index by the
// result must check the range themselves, as Facts does.
bool hasEditableCategory(int key) {
    return key >= FirstEditableKey;
}

// The name is built from page, row and column, each padded to two digits: key 70 is page 7, row 1,
// so its names start with Edit_0701. The column's enumerator value goes into the name, so
// renumbering BoxColumn would rename the boxes.
QString boxName(int key, BoxColumn column) {
    // Only the Description's text box departs from the Edit_ prefix; its digits still follow the
    // pattern, with page 05 and row 04. The line's other columns take the general path below.
    if (key == DescriptionKey && column == BoxColumn::Text)
        return QStringLiteral("RichEdit_050402");
    const Line &l = line(key);
    return QStringLiteral("Edit_%1%2%3")
        .arg(l.page, 2, 10, QLatin1Char('0'))
        .arg(l.row, 2, 10, QLatin1Char('0'))
        .arg(int(column), 2, 10, QLatin1Char('0'));
}

QString defaultAfterText() {
    return QStringLiteral(";");
}

// The line is looked up before the column is considered, so the key must be in range even for the
// category and after texts, which do not use the entry. Key 32, for example, gives
// "AppExpiration=" before, "Never expires" as text and a null category, since it lies below the
// first editable key.
QString defaultText(int key, BoxColumn column) {
    const Line &l = line(key);
    switch (column) {
    case BoxColumn::Category:
        return hasEditableCategory(key) ? QStringLiteral("???") : QString();
    case BoxColumn::Before:
        return QString::fromLatin1(l.beforeText);
    case BoxColumn::Text:
        return QString::fromLatin1(l.text);
    case BoxColumn::After:
        return defaultAfterText();
    }
    // Reached only when column holds a value outside the four cases above.
    return QString();
}

// Keys 58 to 81 have an empty label in the table, so callers get an empty string for them.
QString fixedGridLabel(int key) {
    return QString::fromLatin1(line(key).gridLabel);
}

// Keys come in rising order, so position i matches slot i of the category array in Facts, which is
// indexed by key - FirstEditableKey.
std::array<int, EditableCategoryCount> editableCategoryKeys() {
    std::array<int, EditableCategoryCount> keys{};
    for (int i = 0; i < EditableCategoryCount; ++i)
        keys[i] = FirstEditableKey + i;
    return keys;
}

} // namespace velmora::FieldCatalogue
