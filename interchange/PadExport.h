#pragma once

#include "document/Facts.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora {

// A value Export PAD writes that breaks its element's PAD rule: what a download site's PAD check
// would reject.
struct RuleBreak {
    QString element; // "Program_Version"
    QString path;    // below the root: "Program_Info/Program_Version"
    QString value;   // as written
    QString rule;    // the rule in words
    // "Program_Version: Alphanumeric with punctuations (allowed: ._-) 1-15 characters"
    QString message() const;
};

// A PAD 4.0 file of the facts: UTF-8 with an XML declaration, the elements in PAD's order, each
// value trimmed, escaped and in its element's own format (Program_Release_Month "09",
// File_Size_MB without " MB", Has_Expire_Info "N" for "Never expires", ...). An element whose
// fact is empty is left out, and so is a group left with no element.
QByteArray writePad(const Facts &facts);

// Every value writePad writes that breaks its element's rule, in PAD's order.
QList<RuleBreak> checkPadRules(const Facts &facts);

// Writes the PAD file through a temporary file (an old file stays whole when writing fails;
// FileCreateError then) and returns the broken rules of what it wrote.
QList<RuleBreak> writePadFile(const QString &fileName, const Facts &facts);

// The final information box's text: the file written, then each value a download site would
// reject with its rule in words.
QString padExportSummary(const QString &fileName, const QList<RuleBreak> &broken);

} // namespace velmora
