#pragma once

#include <QString>

namespace velmora {

// Derives the category file's name from a form file's name.
class TZorvelFileNameNoExt {
public:
    // The full name of the form file last opened or saved.
    QString FileName;

    // FileName without its folder and without its last 4 characters (not looked at, so only a
    // dot and three characters come off exactly); empty when fewer than 5 characters are left.
    QString NameNoExt() const;
};

// The category file of a form file: beside it, named by NameNoExt.
QString categoryFileName(const QString &formFileName);

} // namespace velmora
