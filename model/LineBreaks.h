#pragma once

#include <QString>

namespace velmora {

// The one rule for line breaks inside a text: CR LF, a lone CR, a lone LF and the paragraph
// separator each count as one break. A text without a break comes back as it is, unshared.
namespace LineBreaks {

bool contains(const QString &text);
// Every break as LF: the lines a preview shows.
QString asLf(QString text);
// Every break as CR LF: the Description as its box gives it back.
QString asCrLf(QString text);
// Every break as one blank: a text on one line (a one-line box, a grid cell).
QString asBlanks(QString text);

} // namespace LineBreaks
} // namespace velmora
