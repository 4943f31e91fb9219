#pragma once

#include "model/FieldCatalogue.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>

namespace velmora {

class Facts;

// {{NAME}} or {{N}} in a text stands for the text of another line: NAME is the line's name (its
// default before text without the "=", e.g. AppVersion for line 26), N its number 1 to 81. They
// are replaced only where a text is made; the form keeps them as typed.
namespace Placeholders {

// Names are matched whatever their case: no two lines' names differ in case alone.
// The key of a line's name or number ("AppVersion", "appversion", "26"); 0 when it names none.
int keyOf(const QString &nameOrNumber);
// The name of a line, e.g. "AppVersion" for 26; empty for a line without a default before text
// (those are named by their number alone).
QString nameOf(int key);

// Whether the text may hold a placeholder at all; a text without "{{" is never changed. A scan
// for single braces, which most texts have none of.
inline bool mayHold(QStringView text) {
    const qsizetype last = text.size() - 1;
    for (qsizetype i = text.indexOf(QLatin1Char('{')); i >= 0 && i < last;
         i = text.indexOf(QLatin1Char('{'), i + 1)) {
        if (text[i + 1] == QLatin1Char('{'))
            return true;
    }
    return false;
}

// A placeholder left as typed, and why.
struct Problem {
    enum class Reason {
        Unknown,  // names no line
        Circular, // its replacement leads back to a line being replaced
        TooLong,  // its replacement would make the text longer than MaxLength
    };
    QString placeholder; // as typed, braces included
    Reason reason = Reason::Unknown;

    // "{{Nope}} names no line", "{{AppName}} leads back to itself",
    // "{{AppName}} would make the text too long"
    QString message() const;
    bool operator==(const Problem &other) const {
        return placeholder == other.placeholder && reason == other.reason;
    }
};

// No replacement may take a text past this many characters: a few lines that each name another
// twice would otherwise double the text 80 times over.
constexpr qsizetype MaxLength = qsizetype(1) << 20;

using LineText = std::function<QString(int key)>;

// The facts with every line's text replaced (categories as they are): what a PAD file takes.
Facts expandFacts(const Facts &facts, QList<Problem> *problems = nullptr);

// Replaces the placeholders of many texts over one set of line texts; each line's replacement is
// worked out once. A placeholder inside a replacing text is replaced too. One that names no line,
// that leads round a circle of lines or whose text would grow past MaxLength stays as typed and
// is reported. A line whose replacement leads round a circle stays as typed as a whole.
class Expander {
public:
    explicit Expander(LineText lineText);
    // Facts: the text of each line (kept by reference: the facts must outlive the expander).
    explicit Expander(const Facts &facts);

    // A before or after text, a site text. A text without a placeholder comes back as the same
    // string, not a copy. The problems of this text are appended, each once.
    QString expand(const QString &text, QList<Problem> *problems = nullptr);
    // A line's own text, with the line counted as being replaced: {{AppName}} in line 25 leads
    // back to itself.
    QString expandLine(int key, QList<Problem> *problems = nullptr);

private:
    enum class State { NotStarted, Active, Done };
    struct Replacement {
        State state = State::NotStarted;
        bool ok = false; // usable: no circle, not too long
        Problem::Reason reason = Problem::Reason::Circular;
        QString text;
        QList<Problem> problems; // left as typed inside the text
    };
    // The text with its placeholders replaced; failed tells whether a replacement met a circle
    // or grew too long, and why.
    QString expandWithin(const QString &text, QList<Problem> &problems, bool &failed,
                         Problem::Reason &why);
    // Whether the line's replacement can be used, and what it is.
    bool replace(int key, QString &text, QList<Problem> &problems, Problem::Reason &why);

    LineText m_lineText;
    std::array<Replacement, FieldCatalogue::LineCount + 1> m_replacements; // by key
};

// One text over one set of line texts.
QString expand(const QString &text, const LineText &lineText, QList<Problem> *problems = nullptr);

} // namespace Placeholders
} // namespace velmora
