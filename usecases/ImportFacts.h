#pragma once

#include "document/Facts.h"
#include "interchange/FactsImport.h"
#include "usecases/Report.h"

#include <QString>

namespace velmora {
class FormDocument;
}

namespace velmora::UseCases {

// Import Facts: a PAD or AppStream file merged into the open form as typing would fill its
// boxes; with save, the form is saved in place with its category file afterwards.
struct ImportRequest {
    QString file; // "-": standard input
    bool save = false;
};

// The file is read and checked whole before the form changes; a form saved over the file it
// imports is refused first. Raises PlatformError when the file cannot be read or is no facts
// file; what the reader noted goes into the report's warnings, what was taken into its summary.
Report importFacts(FormDocument &document, const ImportRequest &request);

// Reads a PAD or AppStream file ("-": standard input, read once) and imports it into the facts;
// what the reader noted and the facts that found no free line are added to warnings, and the
// closing box's text of what was taken goes to summary.
AppliedImport importInto(const QString &fileName, Facts &facts, QStringList *warnings,
                         QString *summary = nullptr);

} // namespace velmora::UseCases
