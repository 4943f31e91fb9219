/*
 * Brings the breaks of a text to one form; asCrLf and asBlanks go through asLf first, so they have
 * a single kind of break left to replace.
 */
#include "model/LineBreaks.h"

namespace velmora::LineBreaks {

bool contains(const QString &text) {
    for (QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

QString asLf(QString text) {
    if (!contains(text))
        return text;
    // CR LF goes first: were the lone CR replaced before it, "a\r\nb" would end up with two
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QString asCrLf(QString text) {
    if (!contains(text))
        return text;
    return asLf(std::move(text)).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString asBlanks(QString text) {
    if (!contains(text))
        return text;
    return asLf(std::move(text)).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace velmora::LineBreaks
