#pragma once

#include "model/KeyValueText.h"
#include "model/Placeholders.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace velmora {

// The settings of one site, kept beside its layout LAYOUT.frm in LAYOUT.site: plain UTF-8, one
// key=value a line, "#" starts a comment (anywhere on a line: no value holds one). Keys:
//   lines=N                  the site text holds the first N rows of the layout (1 to 81)
//   escape=none|xml|html|json how the facts are written; before and after texts never change
//   breaks=keep|space|br     what a line break inside a fact becomes
//   maxlength.K=N            line K's fact holds at most N characters on this site
//   required=K,K,...         these lines must not be empty on this site
// K is a line's number or its name (as in placeholders); it is written back as the number.
class SiteSettings {
public:
    enum class Escape { None, Xml, Html, Json };
    enum class Breaks { Keep, Space, Br };

    // A line of the file that was not taken, and why; the rest of the file still counts.
    using Warning = FileWarning;

    int lines = 0; // 0: not set
    Escape escape = Escape::None;
    Breaks breaks = Breaks::Keep;
    QMap<int, int> maxLength; // key to the most characters
    QList<int> required;      // keys, ascending, each once

    // A number as the file and the site settings dialog take it for lines and maxlength: whole,
    // decimal, at most six digits; -1 when the text is not one.
    static int numberOf(const QString &text);

    // Nothing set: the site text is made exactly as without settings, and no file is written.
    bool isEmpty() const;
    bool operator==(const SiteSettings &other) const;
    bool operator!=(const SiteSettings &other) const { return !(*this == other); }

    // Reads a file's bytes; a line that cannot be taken is a warning, never an error. A key given
    // twice counts with its last value (required lines add up).
    static SiteSettings parse(const QByteArray &bytes, QList<Warning> *warnings = nullptr);
    // The file's bytes: lines, escape, breaks, maxlength by key, required, in that order, one a
    // line, LF after each; empty when isEmpty().
    QByteArray toBytes() const;

    // The fact (a line's text, placeholders already replaced) as this site gets it: each line
    // break (CR LF, CR, LF or a paragraph separator, CR LF counting as one) first becomes the
    // breaks' text, then the rest is escaped; a "<br>" put in for a break is not escaped. With
    // breaks=keep and escape=none this is the same string.
    QString siteFact(const QString &fact) const;

    // A line of the site text as the checks see it.
    struct SiteLine {
        int key = 0;
        QString before;   // the layout's before text, placeholders replaced
        QString fact;     // the line's text, placeholders replaced, not yet in its site form
        QString after;    // the layout's after text, placeholders replaced
        QString category; // lines 58 to 81: the category the author gave ("???" until named)
        QList<Placeholders::Problem> placeholders; // left as typed in before, fact or after
    };
    // A check that broke, naming the line.
    struct CheckBreak {
        int key = 0;
        QString caption; // the catalogue's category caption, or the typed one for 58 to 81
        QString message; // "258 characters, at most 80"
        // "line 51 (Short Description): 258 characters, at most 80."
        QString text() const;
        bool operator==(const CheckBreak &other) const {
            return key == other.key && caption == other.caption && message == other.message;
        }
    };

    // The characters a fact counts for maxlength: as typed after placeholders, before escaping,
    // each line break (CR LF included) one character, each character outside the basic plane
    // one character.
    static int characterCount(const QString &fact);

    // Checks one site text, given its lines in order (a line that stands in several rows may
    // come several times; it is checked once): the longest facts, the required lines (missing
    // from the text, or empty or blank), placeholders left as typed, and "???" in a line's text
    // (a category or a fact not yet filled in). In the order of the lines, then the required
    // lines the text does not hold.
    QList<CheckBreak> check(const QList<SiteLine> &lines) const;
};

} // namespace velmora
