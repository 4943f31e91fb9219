/*
 * Replaces placeholders in texts with the texts of the lines they name, following placeholders
 * inside those texts as well. An Expander scans a text, looks each name up through keyOf and asks
 * for that line's replacement, which may scan further texts in turn. Replacements are kept by key
 * with a state that both saves repeated work and reveals circles. What cannot be replaced stays as
 * typed and travels back up to the caller as a list of problems, without repeats.
 */
#include "model/Placeholders.h"

#include "model/Facts.h"

#include <QCoreApplication>
#include <QHash>

namespace velmora::Placeholders {

namespace {

const QLatin1String kOpen("{{");
const QLatin1String kClose("}}");

// Lower-case name to key, for the lines that have a name.
const QHash<QString, int> &namedKeys() {
    static const QHash<QString, int> keys = [] {
        QHash<QString, int> byName;
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
            const QString name = nameOf(key);
            if (!name.isEmpty())
                byName.insert(name.toLower(), key);
        }
        return byName;
    }();
    return keys;
}

void addOnce(QList<Problem> &problems, const Problem &problem) {
    if (!problems.contains(problem))
        problems.append(problem);
}

// What may stand between the braces: no brace and no line break.
bool mayBeName(QStringView name) {
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

} // namespace

int keyOf(const QString &nameOrNumber) {
    if (nameOrNumber.isEmpty())
        return 0;
    // Only plain digits, four at most, count as a number, so toInt cannot overflow: "0026" gives
    // 26, while "0" and "82" give 0. A longer run of digits is looked up as a name.
    bool digits = nameOrNumber.size() <= 4;
    for (QChar c : nameOrNumber)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits) {
        const int key = nameOrNumber.toInt();
        return key >= 1 && key <= FieldCatalogue::LineCount ? key : 0;
    }
    return namedKeys().value(nameOrNumber.toLower(), 0);
}

QString nameOf(int key) {
    if (key < 1 || key > FieldCatalogue::LineCount)
        return QString();
    QString name = QString::fromLatin1(FieldCatalogue::line(key).beforeText);
    if (name.endsWith(QLatin1Char('=')))
        name.chop(1);
    return name;
}

QString Problem::message() const {
    switch (reason) {
    case Reason::Unknown:
        return QCoreApplication::translate("Placeholders", "%1 names no line").arg(placeholder);
    case Reason::Circular:
        return QCoreApplication::translate("Placeholders", "%1 leads round in a circle")
            .arg(placeholder);
    case Reason::TooLong:
        return QCoreApplication::translate("Placeholders", "%1 would make the text too long")
            .arg(placeholder);
    }
    return placeholder;
}

Expander::Expander(LineText lineText) : m_lineText(std::move(lineText)) {}

Facts expandFacts(const Facts &facts, QList<Problem> *problems) {
    Facts expanded = facts;
    // Reads from facts and not from the copy being filled, so each line starts from its typed text
    // and no replaced text is scanned a second time.
    Expander expander(facts);
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        if (mayHold(facts.text(key)))
            expanded.setText(key, expander.expandLine(key, problems));
    }
    return expanded;
}

Expander::Expander(const Facts &facts)
    : m_lineText([&facts](int key) { return facts.text(key); }) {}

QString Expander::expand(const QString &text, QList<Problem> *problems) {
    if (!mayHold(text))
        return text;
    QList<Problem> found;
    // A failure matters only to a line that wanted this text as its replacement. Here the text is
    // returned with its other placeholders replaced, so failed and why are dropped.
    bool failed = false;
    Problem::Reason why = Problem::Reason::Circular;
    QString result = expandWithin(text, found, failed, why);
    if (problems) {
        for (const Problem &problem : found)
            addOnce(*problems, problem);
    }
    return result;
}

QString Expander::expandLine(int key, QList<Problem> *problems) {
    if (key < 1 || key > FieldCatalogue::LineCount)
        return QString();
    Replacement &line = m_replacements[std::size_t(key)];
    if (line.state == State::Done && line.ok) {
        if (problems) {
            for (const Problem &problem : line.problems)
                addOnce(*problems, problem);
        }
        return line.text;
    }
    const QString text = m_lineText(key);
    if (!mayHold(text))
        return text;
    // Marked as being replaced while its own text is worked out, so a way back to it is a circle;
    // what it was before (not started, or known to lead round one) is put back afterwards.
    const State before = line.state;
    line.state = State::Active;
    const QString result = expand(text, problems);
    m_replacements[std::size_t(key)].state = before;
    return result;
}

bool Expander::replace(int key, QString &text, QList<Problem> &problems, Problem::Reason &why) {
    Replacement &line = m_replacements[std::size_t(key)];
    // Met again while its own text is still being worked out, so the way has come back to this
    // line. This check also ends the recursion, which can go no deeper than there are lines.
    if (line.state == State::Active) {
        why = Problem::Reason::Circular;
        return false;
    }
    if (line.state == State::NotStarted) {
        // Whether a line's replacement leads round a circle or grows too long does not depend on
        // the line that asked for it first, so it is worked out once.
        line.state = State::Active;
        const QString typed = m_lineText(key);
        bool failed = false;
        QList<Problem> inner;
        QString replaced = mayHold(typed) ? expandWithin(typed, inner, failed, line.reason) : typed;
        line.state = State::Done;
        line.ok = !failed;
        if (line.ok) {
            line.text = replaced;
            line.problems = inner;
        }
    }
    if (!line.ok) {
        why = line.reason;
        return false;
    }
    text = line.text;
    for (const Problem &problem : line.problems)
        addOnce(problems, problem);
    return true;
}

QString Expander::expandWithin(const QString &text, QList<Problem> &problems, bool &failed,
                               Problem::Reason &why) {
    QString result;
    bool changed = false;
    qsizetype copied = 0; // text before this is in result
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(kOpen, from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(kClose, open + 2);
        if (close < 0)
            break;
        // The innermost opening before the closing braces: "{{{AppName}}}" keeps a brace on each
        // side of the line's text.
        const qsizetype start = text.lastIndexOf(kOpen, close - 1);
        const QStringView name = QStringView(text).mid(start + 2, close - start - 2);
        // The scan goes on behind the closing braces whether or not this placeholder is replaced.
        // Inserted text goes into result and is not scanned here, as replace() has already
        // expanded it.
        from = close + 2;
        if (!mayBeName(name))
            continue;
        const QString placeholder = text.mid(start, close + 2 - start);
        const int key = keyOf(name.toString());
        if (key == 0) {
            // An unknown name does not set failed, so a line holding one can still serve as a
            // replacement, with the unknown placeholder left in it.
            addOnce(problems, {placeholder, Problem::Reason::Unknown});
            continue;
        }
        QString replacement;
        QList<Problem> inner;
        Problem::Reason reason = Problem::Reason::Circular;
        bool usable = replace(key, replacement, inner, reason);
        // Ten characters doubled by a chain of lines reach 655,360 after 16 steps. In the 17th the
        // first copy fits, but the second would make 1,310,720, over the limit of 1,048,576, so it
        // is refused and that line becomes unusable as a replacement.
        const qsizetype length = result.size() + (start - copied) + replacement.size();
        if (usable && length > MaxLength) {
            usable = false;
            reason = Problem::Reason::TooLong;
        }
        if (!usable) {
            addOnce(problems, {placeholder, reason});
            if (!failed) {
                failed = true;
                why = reason;
            }
            continue;
        }
        if (!changed) {
            changed = true;
            result.reserve(text.size() + replacement.size());
        }
        result.append(QStringView(text).mid(copied, start - copied));
        result.append(replacement);
        copied = close + 2;
        for (const Problem &problem : inner)
            addOnce(problems, problem);
    }
    if (!changed)
        return text;
    result.append(QStringView(text).mid(copied));
    return result;
}

// The Expander lives for this one call, so no replacement is kept for the next; many texts over
// the same lines are cheaper through one Expander.
QString expand(const QString &text, const LineText &lineText, QList<Problem> *problems) {
    if (!mayHold(text))
        return text;
    return Expander(lineText).expand(text, problems);
}

} // namespace velmora::Placeholders
