#pragma once

#include <QString>

namespace velmora {

// The names of the files that go with a form file.
namespace FileNames {

// NAME.suffix in the folder for a file NAME.frm. Only the last suffix goes ("site.v2.frm" gives
// "site.v2.txt"); a name without a suffix, or with nothing before it (".frm"), keeps its whole
// name and gets the suffix added.
QString withSuffix(const QString &fileName, const QString &suffix, const QString &folder);

// The same beside the file: "sites/a.site" for "sites/a.frm".
QString beside(const QString &fileName, const QString &suffix);

} // namespace FileNames
} // namespace velmora
