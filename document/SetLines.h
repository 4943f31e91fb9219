#pragma once

#include "document/Report.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace velmora {
class FormDocument;
}

namespace velmora::UseCases {

struct LineChanges;

// Lines of a form set in place, as `velmora set` does: the form opened under its lock (a run a
// kill cut off beside it finished or undone first), the lines set as typing would, the size line
// from the installer with them, and the form written back with its category file as one set
// through the one write path; the category file and the settings are left as they are unless a
// line named for a fact changed a category.
struct SetLinesRequest {
    QString form;
    QList<QPair<QString, QString>> lines; // by name or number, as typed
    QString installer;                    // empty: none
    // Told at once what opening the form found, so that it is said also when setting the lines
    // fails afterwards (none: it goes into the report's warnings).
    std::function<void(const QString &)> warn;
};

// Sets the lines of the open form as typing would, the size from the installer with them, so
// that one walk decides whether the form keeps them all. Raises CannotOpenFile for an installer
// that is no regular file, UnknownLineError, and UnreachedLineError for a line the Line Order's
// walk does not reach, before anything changes.
void applyLines(FormDocument &document, const LineChanges &changes);

// The report's warnings (or the request's warn) hold what opening the form found (a run finished or undone, a form of
// fewer lines than 81); written holds the files written. Raises UnknownLineError for a name
// that names no line, and PlatformError for a form that cannot be read, locked or written,
// before anything changes.
Report setLines(const SetLinesRequest &request);

} // namespace velmora::UseCases
