#pragma once

#include "model/Facts.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora {

// A broken PAD rule of the file Export PAD writes: a value that breaks its element's rule, or an
// element that must be in every file and is left out. What a download site's PAD check rejects.
struct RuleBreak {
    QString element; // "Program_Version"
    QString path;    // below the root: "Program_Info/Program_Version"
    QString value;   // as written (or the line's text that gave nothing); empty when left out
    QString rule;    // the rule in words
    // Where the value comes from in the author's words, its page and label: "Application,
    // Version", or for an element no line feeds: "a line of page Another [1] or Another [2] with
    // the category City_Town".
    QString source;
    QString problem; // what is wrong: "required, missing.", "258 characters, at most 80."
    int key = 0;     // the line the value comes from; 0 when no line feeds the element
    QString lineName; // for an element no line feeds: the category of the line that would
    bool isMissing() const { return value.isEmpty(); }
    // "Char_Desc_80 (Description, Short Description): 258 characters, at most 80."
    QString message() const;
};

// The line in its author's words, its page and label: "Application, Version" (the typed
// category on pages "Another").
QString lineSourceOf(const Facts &facts, int key);
// The line a fact no line holds yet would be: "a line of page Another [1] or Another [2] with
// the category City_Town".
QString namedLineSource(const QString &name);

// A PAD 4.0 file of the facts: UTF-8 with an XML declaration, the elements in PAD's order, each
// value trimmed, escaped and in its element's own format (Program_Release_Month "09",
// File_Size_MB without " MB", Has_Expire_Info "N" for "Never expires", ...). An element whose
// fact is empty is left out, and so is a group left with no element.
QByteArray writePad(const Facts &facts);

// Every broken rule of the file writePad writes, in PAD's order: each value that breaks its
// element's rule, each element whose rule refuses an empty text and that is left out, and a size
// line whose size cannot be told (once, for the three size elements it leaves out).
QList<RuleBreak> checkPadRules(const Facts &facts);

// Writes the PAD file through a temporary file (an old file stays whole when writing fails;
// FileCreateError then) and returns every broken rule of what it wrote.
QList<RuleBreak> writePadFile(const QString &fileName, const Facts &facts);

// The final information box's text: the file written, then each broken rule's message.
QString padExportSummary(const QString &fileName, const QList<RuleBreak> &broken);

} // namespace velmora
