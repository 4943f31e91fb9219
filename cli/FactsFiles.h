#pragma once

#include "interchange/FactsImport.h"
#include "model/Facts.h"

#include <QString>
#include <QStringList>

namespace velmora::FactsFiles {

// The facts of a file, read by the reader its suffix names (see the table in FactsFiles.cpp); any
// other name is read as a form file, as Open File reads any name. "-" reads standard input: a PAD
// or AppStream file when it starts as XML does, else a form (without categories, unless
// categoryFile names them). Raises PlatformError with the error box's message; what the reader
// had to say about a file it read all the same (an encoding guessed, facts without a free line,
// a form without its categories) is added to warnings.
Facts read(const QString &fileName, QStringList *warnings = nullptr,
           const QString &categoryFile = QString());

// The facts of a form file: its texts as the window's boxes hold them after opening it, and the
// categories of categoryFile, else of the category file beside it. Standard input has none
// beside it: its categories stay "???" unless categoryFile names them, and a warning says so.
Facts readForm(const QString &fileName, QStringList *warnings = nullptr,
               const QString &categoryFile = QString());

// What is said of a form read without a category file beside it (standard input, a pipe, a
// form copied alone) whose lines of pages "Another" hold texts.
QString missingCategoriesWarning(const QString &fileName);

// The facts of a PAD or AppStream file, imported into the facts of a new form.
Facts readInterchange(const QString &fileName, QStringList *warnings = nullptr,
                      const QString &categoryFile = QString());

// Imports a PAD or AppStream file into facts, as "Import Facts ..." does, and gives what changed.
AppliedImport importInto(const QString &fileName, Facts &facts, QStringList *warnings = nullptr);

// The files read for the facts of fileName: the file itself and, for a form, its category file
// (categoryFile when given).
QStringList filesRead(const QString &fileName, const QString &categoryFile = QString());

} // namespace velmora::FactsFiles
