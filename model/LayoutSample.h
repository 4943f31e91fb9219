#pragma once

#include "model/CellStore.h"
#include "model/LineNames.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A site's layout made from the site's own text: a submission form or an example of what the site
// wants, one fact a line ("Program Name: ...", "Version = ...", "<b>Download URL</b> ...",
// "File Size<TAB>..."). Each line's label is matched to one of the 81 lines; its text before the
// value becomes the row's before text, what follows the value its after text.
namespace velmora::LayoutSample {

// The names a label is matched against, from the most telling to the least: a line's own name
// ("AppVersion") and grid label ("App. Version"), its page and category ("Application Version"),
// the PAD element that feeds it whole ("Program_Version"), the names download sites commonly use
// ("Software Title", "Homepage"), its category alone ("Version"). Names compare in any case with
// every character that is not a letter or a digit left out. A label takes the lines of the first
// kind of name that knows it, so "Name" (a category of the company and of the program) names two
// lines, while "Program Name" names one.
class Names {
public:
    // padNames: the PAD elements as facts (Pad::lineNames()); only those a line feeds whole are
    // taken.
    explicit Names(const LineNames::Catalogue &padNames);

    // The lines the label names: one, none, or several of the same kind of name.
    QList<int> match(const QString &label) const;
    // The lines whose names come nearest to the label, nearest first, at most count of them.
    QList<int> nearest(const QString &label, int count = 3) const;

    // The name as names are compared: lower case, letters and digits only.
    static QString comparable(const QString &name);

private:
    struct Entry {
        QString name; // comparable
        int key;
        int rank; // the kind of name, 0 the most telling
    };
    QList<Entry> m_entries;
};

// One fact line of a sample.
struct Label {
    int sampleLine = 0; // the line of the sample, from 1
    QString label;      // the label as the sample gives it, without markup or separator
    QString before;     // the sample's text before the value, exactly as written
    QString after;      // what follows the value on the line
    QList<int> keys;    // the lines the label names (one when it matched)
    int key = 0;        // the line the row is for; 0: left out
};

// The fact lines of a sample in its order, each matched: key set when the label names one line
// and no earlier label took that line. Blank lines and comment lines ("#", "//", ";", "<!-- -->")
// are skipped, as are lines that hold only markup.
QList<Label> read(const QString &sample, const Names &names);

// What keeps a label from a row of its own.
struct Problem {
    enum class Kind {
        NoLine,  // the label names no line
        Several, // it names more than one and none was picked
        TakenBy, // its line is the row of an earlier label
    };
    Kind kind;
    int sampleLine = 0;
    QString label;
    QList<int> keys;     // NoLine: the nearest lines; Several: the lines named; TakenBy: the line
    int earlierLine = 0; // TakenBy: the sample line whose row the line is

    // "line 4, "Licence Code": names no line; nearest: line 30 (App. Type), ..."
    QString text() const;
};
// The labels without a row, in the sample's order.
QList<Problem> problems(const QList<Label> &labels, const Names &names);

// "line 25 (App. Name)"; a line of pages "Another" by its number alone.
QString lineCaption(int key);

// A wrap pattern: the before text, "{value}" where the fact goes, then the after text; "{label}"
// stands for the row's label. "{{NAME}}" placeholders are kept as typed. Without "{value}" the
// whole pattern is the before text.
struct Wrap {
    QString before;
    QString after;

    // Nothing when the pattern holds "{value}" more than once (error says so).
    static std::optional<Wrap> parse(const QString &pattern, QString *error = nullptr);
    // The before and after text of a row with this label.
    QString beforeFor(const QString &label) const;
    QString afterFor(const QString &label) const;
};

// The layout of the labels: a row for each label with a line, in the sample's order (key, label,
// before text, no text, after text), each line once; then a row for every other line in key
// order with its grid label and default before and after texts. lines counts the sample's rows:
// the site text ends after them.
struct Layout {
    CellStore grid;
    int lines = 0;
};
Layout layoutOf(const QList<Label> &labels, const std::optional<Wrap> &wrap = std::nullopt);

} // namespace velmora::LayoutSample
