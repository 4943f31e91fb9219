#pragma once

#include "document/Report.h"
#include "interchange/FactsImport.h"
#include "model/Facts.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace velmora {
class FormDocument;
}

namespace velmora::UseCases {

// Import Facts: a PAD or AppStream file merged into the open form as typing would fill its
// boxes; with save, the form is saved in place with its category file afterwards.
struct ImportRequest {
    QString file; // "-": standard input
    bool save = false;
    // Asked, after the file is read and before the form changes, when the import would write over
    // lines that hold text: the lines in the author's words ("Program, Version"). False keeps the
    // form as it is (the report is declined). None: a script, which writes without asking.
    std::function<bool(const QStringList &overwritten)> confirm;
};

// The file is read and checked whole before the form changes; a form saved over the file it
// imports is refused first. The lines whose text or category the import changes are named in the
// report's changedLines. Raises PlatformError when the file cannot be read or is no facts
// file; what the reader noted goes into the report's warnings, what was taken into its summary.
Report importFacts(FormDocument &document, const ImportRequest &request);

// Reads a PAD or AppStream file ("-": standard input, read once) and imports it into the facts;
// what the reader noted and the facts that found no free line are added to warnings, and the
// closing box's text of what was taken goes to summary.
AppliedImport importInto(const QString &fileName, Facts &facts, QStringList *warnings,
                         QString *summary = nullptr);

} // namespace velmora::UseCases
