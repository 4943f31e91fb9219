#pragma once

#include "document/Facts.h"

#include <QString>

namespace velmora::FactsFiles {

// The facts of a file, read by the reader its suffix names (see the table in FactsFiles.cpp); any
// other name is read as a form file, as Open File reads any name. Raises PlatformError with the
// error box's message.
Facts read(const QString &fileName);

// The facts of a form file: its texts as the window's boxes hold them after opening it, and the
// categories of the category file beside it.
Facts readForm(const QString &fileName);

// The facts of a PAD or AppStream file, imported into the facts of a new form.
Facts readInterchange(const QString &fileName);

} // namespace velmora::FactsFiles
