/*
 * Builds a line order for the form from a sample of labelled lines. read() takes each sample line
 * apart into its label and the markup before and after the value, drops the value, and asks Names
 * which form lines the label can mean; the first label that names exactly one line claims it.
 * problems() explains the labels that claimed none or share a line, and layoutOf() writes the
 * claimed lines to a grid in sample order, then the remaining lines with their defaults. A Wrap,
 * when given, replaces the sample's own markup with one pattern for every claimed line.
 */
#include "model/LayoutSample.h"

#include "model/FieldCatalogue.h"
#include "model/LineOrder.h"
#include "model/LineTexts.h"
#include "model/Placeholders.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <vector>

namespace velmora::LayoutSample {

namespace {

// Holds no data; it gives the free functions and Problem::text() a tr() with the translation
// context "LayoutSample".
class Texts {
    Q_DECLARE_TR_FUNCTIONS(LayoutSample)
};

// How strongly a name speaks for its line: the lower number wins, so the order of the values is
// the order of preference. match() starts its search at Category + 1, so Category has to stay the
// highest.
enum Rank { OwnName = 0, PageAndLabel = 1, PadElement = 2, SiteName = 3, Category = 4 };

// The names download sites commonly give a fact, by line. One table: each name stands for one
// line only.
struct SiteNames {
    int key;
    std::array<const char *, 10> names;
};
const SiteNames kSiteNames[] = {
    {1,
     {"Publisher", "Company", "Developer", "Vendor", "Author", "Publisher Name", "Developer Name",
      "Manufacturer", "Company Name"}},
    {8, {"Phone", "Phone Number", "Telephone Number"}},
    {10, {"Company Email", "Publisher Email", "Developer Email"}},
    {11,
     {"Company Website", "Company Homepage", "Publisher Website", "Publisher URL",
      "Developer Website", "Developer URL", "Company URL"}},
    {22, {"Author Email", "Contact Email"}},
    {25,
     {"Program Name", "Software Name", "Software Title", "Program Title", "Title",
      "Application Name", "App Name", "Product Name", "Product", "Software"}},
    {26,
     {"Version", "Program Version", "Software Version", "Latest Version", "Version Number",
      "Current Version", "Product Version"}},
    {27,
     {"Operating Systems", "Operating System", "OS", "Platform", "Supported OS", "Compatibility",
      "OS Support", "Supported Platforms", "Compatible With"}},
    {28, {"File Size", "Size", "Download Size", "Filesize", "Installer Size", "Setup Size"}},
    {29, {"System Requirements", "Requires", "Minimum Requirements"}},
    {30, {"License", "Licence", "License Type", "Licence Type", "Program Type", "Type"}},
    {31, {"Price", "Cost", "Price USD", "Registration Fee"}},
    {32, {"Expires", "Trial Period", "Trial", "Limitations", "Expiry"}},
    {33, {"Install Support", "Installer", "Installation", "Install Type"}},
    {34, {"Support Email", "Support Contact", "Email Support"}},
    {35,
     {"Release Date", "Date Released", "Date", "Last Updated", "Updated", "Date Added",
      "Version Date", "Release"}},
    {37,
     {"Download URL", "Download Link", "Download", "Direct Download URL", "Download Address",
      "File URL", "Primary Download URL", "Direct Link", "Download Location"}},
    {38,
     {"Mirror", "Mirror URL", "Download Mirror", "Secondary Download URL",
      "Alternative Download URL"}},
    {39, {"FTP URL", "FTP Link", "FTP Download URL"}},
    {44, {"Icon", "Icon URL", "Logo", "Logo URL", "Program Icon URL"}},
    {45, {"Screenshot URL", "Screen Shot", "Screenshot Link", "Image URL"}},
    {46,
     {"Homepage", "Home Page", "Website", "Web Site", "Program Homepage", "Product Page",
      "Info URL", "Program URL", "More Info", "Product URL"}},
    {49, {"Category", "Main Category", "Primary Category", "Program Category"}},
    {50, {"Subcategory", "Sub Category", "Secondary Category", "Second Category"}},
    {51,
     {"Short Description", "Summary", "Brief Description", "Tagline", "One Line Description",
      "Short Desc", "Description 80"}},
    {52,
     {"Description", "Long Description", "Full Description", "Program Description", "Details",
      "About", "Description 2000"}},
    {53, {"Keywords", "Tags", "Search Keywords"}},
};

// The comparable form without what a form's label often carries beside the name: a mark for a
// field that must be filled in ("*"), a note in brackets ("(required)", "[max 80]").
QString withoutNotes(const QString &label) {
    // Each pattern stops at the first closing bracket, so "Price (USD) [required]" loses both
    // notes and becomes "price". A bracket that is never closed is no note, and its words stay in
    // the name.
    static const QRegularExpression notes(QStringLiteral("\\([^)]*\\)|\\[[^\\]]*\\]|\\*"));
    QString bare = label;
    bare.remove(notes);
    return Names::comparable(bare);
}

// The edit distance: the fewest single characters to insert, delete or replace to turn a into b.
// Only two rows of the table are kept; after each swap, previous holds the row just finished, so
// its last cell is the result. "versoin" against "version" gives 2, since two swapped letters
// count as two replacements. If a is empty the loop does not run and the result is the length of
// b.
int distance(const QString &a, const QString &b) {
    std::vector<int> previous(std::size_t(b.size()) + 1), current(previous.size());
    for (std::size_t j = 0; j < previous.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[std::size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[std::size_t(j)] = std::min(
                {previous[std::size_t(j)] + 1, current[std::size_t(j - 1)] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous.back();
}

// ---- reading a sample line ----

// The length of the markup at pos: an HTML tag or comment, a BBCode tag ("[b]", "[/url]",
// "[size=2]", "[*]"; a bracket with a blank in it is text, "[Line 1]"), or Markdown's "**" or
// "__"; 0 for none. name gets the tag's name in lower case, closing whether it is a closing tag.
qsizetype markupAt(const QString &line, qsizetype pos, QString *name = nullptr,
                   bool *closing = nullptr) {
    static const QRegularExpression html(
        QStringLiteral("<!--.*?-->|<(/?)([A-Za-z][A-Za-z0-9]*)\\b[^<>]*>"));
    static const QRegularExpression bbcode(
        QStringLiteral("\\[(/?)([A-Za-z][A-Za-z0-9]*|\\*)(?:=[^\\]\\[]*)?\\]"));
    if (pos >= line.size())
        return 0;
    const QChar c = line.at(pos);
    const QRegularExpression *pattern = c == QLatin1Char('<')   ? &html
                                        : c == QLatin1Char('[') ? &bbcode
                                                                : nullptr;
    if (pattern) {
        // Anchoring makes the pattern match at pos itself or not at all; otherwise a tag further
        // along the line would be reported as if it stood here.
        const QRegularExpressionMatch match =
            pattern->match(line, pos, QRegularExpression::NormalMatch,
                           QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch())
            return 0;
        if (name)
            *name = match.captured(2).toLower();
        if (closing)
            *closing = !match.captured(1).isEmpty();
        return match.capturedLength();
    }
    // A Markdown mark looks the same at both ends, so closing is reported as false for each of
    // them, and parseLine() has to tell a closing mark by having seen the same one before.
    if ((c == QLatin1Char('*') || c == QLatin1Char('_')) && pos + 1 < line.size() &&
        line.at(pos + 1) == c) {
        if (name)
            *name = QString(2, c);
        if (closing)
            *closing = false;
        return 2;
    }
    return 0;
}

bool isSeparator(QChar c) {
    return c == QLatin1Char(':') || c == QLatin1Char('=') || c == QLatin1Char('\t') ||
           c == QLatin1Char('|');
}

// Taking pos equal to the line's length is fine: mid() then gives an empty string, and the size is
// tested before at() is called.
bool startsEllipsis(const QString &line, qsizetype pos) {
    return line.mid(pos, 3) == QLatin1String("...") ||
           (pos < line.size() && line.at(pos) == QChar(0x2026));
}

// The markup and blanks that end a line after its value: where they start.
qsizetype trailingMarkupStart(const QString &line, qsizetype from) {
    // Walks back from the end of the line, one blank, bar, tag or Markdown mark at a time, until
    // something else ends the value. For "<b>Size:</b> 10 MB<br> |" it stops after "MB", so "<br>
    // |" becomes the after text. It never goes below from, so the after text cannot overlap the
    // before text even when the value is empty.
    qsizetype end = line.size();
    while (end > from) {
        const QChar c = line.at(end - 1);
        if (c.isSpace() || c == QLatin1Char('|')) {
            --end;
            continue;
        }
        if (c == QLatin1Char('>') || c == QLatin1Char(']')) {
            const qsizetype open = line.lastIndexOf(
                c == QLatin1Char('>') ? QLatin1Char('<') : QLatin1Char('['), end - 1);
            // The bracket counts only if markup starts there and ends exactly at end. A value such
            // as "<5 MB>" is no tag, since a tag's name starts with a letter, so it stays part of
            // the value.
            if (open >= from && markupAt(line, open) == end - open) {
                end = open;
                continue;
            }
        }
        if ((c == QLatin1Char('*') || c == QLatin1Char('_')) && end - 2 >= from &&
            line.at(end - 2) == c) {
            end -= 2;
            continue;
        }
        break;
    }
    return end;
}

QString plainLabel(QString label) {
    // The order matters: "&amp;nbsp;" stands for the visible text "&nbsp;", and with "&amp;"
    // replaced last it comes out that way instead of as a blank. simplified() then trims the label
    // and joins runs of blanks.
    label.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    label.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return label.simplified();
}

struct Parsed {
    QString label, before, after;
};

// Splits a line in one walk from left to right: lead, label, separator, then the value up to the
// trailing markup. Empty lines, comment lines and lines without a label give nullopt. A line
// without any separator, such as "Hello world", still counts as a label, with the whole line as
// its before text.
std::optional<Parsed> parseLine(const QString &line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) ||
        trimmed.startsWith(QLatin1String("//")) || trimmed.startsWith(QLatin1Char(';')) ||
        (trimmed.startsWith(QLatin1String("<!--")) && trimmed.endsWith(QLatin1String("-->"))))
        return std::nullopt;
    // What leads the label: blanks, markup, a table's bar, a list's bullet.
    qsizetype pos = 0;
    // Tags passed here are not noted in opened, so their closing tags after the label are taken as
    // part of the separator. Markup is tried before the bullet, so "**" is read as a mark and only
    // a single "-" or "*" with a blank after it as a bullet.
    while (pos < line.size()) {
        const QChar c = line.at(pos);
        if (c.isSpace() || c == QLatin1Char('|')) {
            ++pos;
        } else if (const qsizetype length = markupAt(line, pos)) {
            pos += length;
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('*')) && pos + 1 < line.size() &&
                   line.at(pos + 1).isSpace()) {
            pos += 2;
        } else {
            break;
        }
    }
    // The label runs to a separator, markup, two blanks or the "..." of a value.
    const qsizetype labelStart = pos;
    // A single blank belongs to the label, so "File Size: 10 MB" gives "File Size". Two blanks in
    // a row, or a blank followed by an ellipsis, end it, which lets columns lined up with blanks
    // work without a colon.
    while (pos < line.size()) {
        const QChar c = line.at(pos);
        if (isSeparator(c) || markupAt(line, pos) || startsEllipsis(line, pos) ||
            (c.isSpace() && pos + 1 < line.size() &&
             (line.at(pos + 1).isSpace() || startsEllipsis(line, pos + 1))))
            break;
        ++pos;
    }
    const QString label = plainLabel(line.mid(labelStart, pos - labelStart));
    if (label.isEmpty())
        return std::nullopt;
    // The separator: blanks, separators and markup, up to a tag that closes one it opened (that
    // tag follows the value).
    QStringList opened;
    while (pos < line.size()) {
        const QChar c = line.at(pos);
        if (c.isSpace() || isSeparator(c)) {
            ++pos;
            continue;
        }
        QString name;
        bool closing = false;
        const qsizetype length = markupAt(line, pos, &name, &closing);
        if (!length)
            break;
        // In "<td>Size</td><td></td>" the first "</td>" is passed, because its opening tag stood
        // before the label; the second closes the "<td>" noted here, so it is left for the after
        // text. A Markdown mark has no closing form: the same mark seen again counts as the close.
        // Only Markdown names start with the character found at pos, so a repeated opening tag
        // such as a second "<td>" is passed.
        const bool closesOwn =
            closing ? opened.contains(name) : opened.contains(name) && name.startsWith(c);
        if (closesOwn)
            break;
        if (!closing)
            opened << name;
        pos += length;
    }
    Parsed parsed;
    parsed.label = label;
    parsed.before = line.left(pos);
    // Whatever stands between pos and afterStart is the sample's value, and it is not kept.
    const qsizetype afterStart = trailingMarkupStart(line, pos);
    QString after = line.mid(afterStart);
    // Blanks at the very end are nobody's after text.
    while (!after.isEmpty() && after.back().isSpace())
        after.chop(1);
    parsed.after = after;
    return parsed;
}

// A Markdown table's rule line: bars, dashes, colons and blanks, a dash among them.
bool isTableRule(const QString &line) {
    const QString trimmed = line.trimmed();
    // Both a dash and a bar are asked for because read() drops the line above a rule too. A plain
    // row of dashes, as under a heading, therefore does not cost the line above it.
    if (!trimmed.contains(QLatin1Char('-')) || !trimmed.contains(QLatin1Char('|')))
        return false;
    return std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) {
        return c == QLatin1Char('|') || c == QLatin1Char('-') || c == QLatin1Char(':') ||
               c.isSpace();
    });
}

} // namespace

// ---- names ----

QString Names::comparable(const QString &name) {
    // Keeps letters and digits only, in lower case, so "Sub-Category", "Sub Category" and
    // "subcategory" compare as equal. A name made of punctuation alone becomes empty, and the
    // callers treat that as no name.
    QString out;
    out.reserve(name.size());
    for (QChar c : name)
        if (c.isLetterOrNumber())
            out += c.toLower();
    return out;
}

Names::Names(const LineNames::Catalogue &padNames) {
    const auto add = [this](const QString &name, int key, int rank) {
        const QString wanted = comparable(name);
        if (wanted.isEmpty())
            return;
        // Names that differ only in blanks or case fall together here, such as "Subcategory" and
        // "Sub Category". An entry for the same line is dropped if one of equal or better rank is
        // present; a better rank that arrives later is added beside the weaker one.
        for (const Entry &entry : std::as_const(m_entries))
            if (entry.name == wanted && entry.key == key && entry.rank <= rank)
                return;
        m_entries.append({wanted, key, rank});
    };
    for (int key = 1; key < FieldCatalogue::FirstEditableKey; ++key) {
        const Line &line = FieldCatalogue::line(key);
        const QString category = QString::fromLatin1(line.category);
        if (category.isEmpty())
            continue; // a spare line: its label is its page's alone
        add(Placeholders::nameOf(key), key, OwnName);
        add(FieldCatalogue::fixedGridLabel(key), key, OwnName);
        add(QString::fromLatin1(FieldCatalogue::page(line.page).caption) + QLatin1Char(' ') +
                category,
            key, PageAndLabel);
        add(category, key, Category);
    }
    for (const LineNames::Named &named : padNames) {
        if (named.key == 0)
            continue;
        for (const QString &name : named.names)
            add(name, named.key, PadElement);
    }
    for (const SiteNames &site : kSiteNames)
        for (const char *name : site.names)
            if (name)
                add(QString::fromLatin1(name), site.key, SiteName);
}

// Returns the lines whose name equals the label at the best rank found, in ascending order: one
// key is a clear match, several mean the label is ambiguous, none that the name is unknown. A
// weaker rank is used only when no stronger one has the name.
QList<int> Names::match(const QString &label) const {
    for (const QString &wanted : {comparable(label), withoutNotes(label)}) {
        if (wanted.isEmpty())
            continue;
        int bestRank = Category + 1;
        QList<int> keys;
        for (const Entry &entry : m_entries) {
            if (entry.name != wanted || entry.rank > bestRank)
                continue;
            // A better rank makes the keys gathered so far worthless, so the list starts again.
            if (entry.rank < bestRank) {
                bestRank = entry.rank;
                keys.clear();
            }
            if (!keys.contains(entry.key))
                keys << entry.key;
        }
        if (!keys.isEmpty()) {
            std::sort(keys.begin(), keys.end());
            return keys;
        }
    }
    return {};
}

// Suggests up to count lines for a label that match() did not find. Each line is judged by its
// closest name alone, so a line with many names fills one place; ties go to the better rank, then
// to the lower key, which keeps the result the same on every call.
QList<int> Names::nearest(const QString &label, int count) const {
    // A label that is nothing but a note, such as "(Trial)", would be empty without it, so its
    // full form is used instead.
    const QString wanted = withoutNotes(label).isEmpty() ? comparable(label) : withoutNotes(label);
    if (wanted.isEmpty())
        return {};
    struct Near {
        int key;
        int distance;
        int rank;
    };
    QList<Near> best;
    for (const Entry &entry : m_entries) {
        const int d = distance(wanted, entry.name);
        auto it = std::find_if(best.begin(), best.end(),
                               [&entry](const Near &n) { return n.key == entry.key; });
        if (it == best.end())
            best.append({entry.key, d, entry.rank});
        else if (d < it->distance || (d == it->distance && entry.rank < it->rank))
            *it = {entry.key, d, entry.rank};
    }
    std::sort(best.begin(), best.end(), [](const Near &a, const Near &b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.key < b.key;
    });
    QList<int> keys;
    for (const Near &near : std::as_const(best)) {
        if (keys.size() >= count)
            break;
        keys << near.key;
    }
    return keys;
}

// ---- the sample ----

QList<Label> read(const QString &sample, const Names &names) {
    QString text = sample;
    // CRLF has to go before the lone CR; the other way round, each CRLF would become two line ends
    // and the reported line numbers would be off.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<Label> labels;
    QList<int> taken;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A table's heading row is no fact, nor is the rule under it.
        if (isTableRule(lines.at(i)) || (i + 1 < lines.size() && isTableRule(lines.at(i + 1))))
            continue;
        const std::optional<Parsed> parsed = parseLine(lines.at(i));
        if (!parsed)
            continue;
        Label label;
        // Counted over the whole sample, skipped lines included, so the number is the one an
        // editor shows.
        label.sampleLine = int(i) + 1;
        label.label = parsed->label;
        label.before = parsed->before;
        label.after = parsed->after;
        label.keys = names.match(parsed->label);
        // An ambiguous label claims nothing, even if all but one of its lines are taken. A later
        // label for a claimed line keeps its single entry in keys but has key 0, which is how
        // problems() knows it from the other cases.
        if (label.keys.size() == 1 && !taken.contains(label.keys.constFirst())) {
            label.key = label.keys.constFirst();
            taken << label.key;
        }
        labels << label;
    }
    return labels;
}

// Gives "line N (label)", or just "line N" where the category is empty, as for editable and spare
// lines. The range is tested first, so a key from outside 1 to 81 gives an empty string and is
// never looked up.
QString lineCaption(int key) {
    if (key < 1 || key > FieldCatalogue::LineCount)
        return QString();
    const QString label = FieldCatalogue::fixedGridLabel(key).trimmed();
    if (label.isEmpty() || FieldCatalogue::line(key).category[0] == '\0')
        return Texts::tr("line %1").arg(key);
    return Texts::tr("line %1 (%2)").arg(key).arg(label);
}

// Reports at most one problem for each label, in the order of the sample. Labels straight from
// read() hold different keys, so the first branch finds something only if keys were set after
// that.
QList<Problem> problems(const QList<Label> &labels, const Names &names) {
    QList<Problem> out;
    for (const Label &label : labels) {
        if (label.key != 0) {
            // The search cannot come back empty, since the label itself is in the list; finding
            // another sample line means that an earlier label holds the same key.
            const auto earlier =
                std::find_if(labels.cbegin(), labels.cend(),
                             [&label](const Label &l) { return l.key == label.key; });
            if (earlier->sampleLine != label.sampleLine)
                out.append({Problem::Kind::TakenBy,
                            label.sampleLine,
                            label.label,
                            {label.key},
                            earlier->sampleLine});
            continue;
        }
        if (label.keys.isEmpty())
            out.append({Problem::Kind::NoLine, label.sampleLine, label.label,
                        names.nearest(label.label), 0});
        else if (label.keys.size() > 1)
            out.append({Problem::Kind::Several, label.sampleLine, label.label, label.keys, 0});
        else {
            // Here the label has one candidate but did not get it. If no label holds that line,
            // the earlier line is given as 0 and text() leaves it out of the sentence.
            const auto earlier =
                std::find_if(labels.cbegin(), labels.cend(),
                             [&label](const Label &l) { return l.key == label.keys.constFirst(); });
            out.append({Problem::Kind::TakenBy, label.sampleLine, label.label, label.keys,
                        earlier == labels.cend() ? 0 : earlier->sampleLine});
        }
    }
    return out;
}

QString Problem::text() const {
    QStringList captions;
    for (int key : keys)
        captions << lineCaption(key);
    const QString where = Texts::tr("line %1, \"%2\"").arg(sampleLine).arg(label);
    switch (kind) {
    case Kind::NoLine:
        if (captions.isEmpty())
            return Texts::tr("%1: names no line").arg(where);
        return Texts::tr("%1: names no line; nearest: %2")
            .arg(where, captions.join(QStringLiteral(", ")));
    case Kind::Several:
        return Texts::tr("%1: names %2 lines: %3")
            .arg(where)
            .arg(keys.size())
            .arg(captions.join(QStringLiteral(", ")));
    case Kind::TakenBy:
        // value(0) gives an empty caption when keys is empty, where at(0) would not be allowed.
        if (earlierLine == 0)
            return Texts::tr("%1: %2 is given already").arg(where, captions.value(0));
        return Texts::tr("%1: %2 is given already by line %3")
            .arg(where, captions.value(0))
            .arg(earlierLine);
    }
    return where;
}

// ---- wrapping ----

namespace {

const QLatin1String kValue("{value}");
const QLatin1String kLabel("{label}");

// The text with "{label}" replaced; "{{NAME}}" placeholders are left as typed.
QString withLabel(const QString &text, const QString &label) {
    // Scans the pattern only, never the label just put in, so a label that itself contains
    // "{label}" is not expanded again. With the label "Version", "{label}: {{NAME}}" becomes
    // "Version: {{NAME}}". A "{{" without "}}" protects the rest of the text.
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.mid(i, 2) == QLatin1String("{{")) {
            const qsizetype close = text.indexOf(QLatin1String("}}"), i + 2);
            const qsizetype end = close < 0 ? text.size() : close + 2;
            out += text.mid(i, end - i);
            i = end;
        } else if (text.mid(i, kLabel.size()) == kLabel) {
            out += label;
            i += kLabel.size();
        } else {
            out += text.at(i++);
        }
    }
    return out;
}

// Where "{value}" stands in the pattern, outside placeholders; every place it stands.
QList<qsizetype> valuePlaces(const QString &pattern) {
    // Steps over placeholders by the same rule as withLabel(); the two have to agree on what a
    // placeholder is, or a pattern would be cut inside one.
    QList<qsizetype> places;
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pattern.mid(i, 2) == QLatin1String("{{")) {
            const qsizetype close = pattern.indexOf(QLatin1String("}}"), i + 2);
            i = close < 0 ? pattern.size() : close + 2;
        } else if (pattern.mid(i, kValue.size()) == kValue) {
            places << i;
            i += kValue.size();
        } else {
            ++i;
        }
    }
    return places;
}

} // namespace

// Cuts the pattern at "{value}": "<b>{label}</b> {value}<br>" gives the before text
// "<b>{label}</b> " and the after text "<br>". "{label}" stays in both parts until beforeFor() and
// afterFor() fill it in for each line. error may be null and is written only on failure.
std::optional<Wrap> Wrap::parse(const QString &pattern, QString *error) {
    const QList<qsizetype> places = valuePlaces(pattern);
    if (places.size() > 1) {
        if (error)
            *error = Texts::tr("the pattern holds {value} %1 times: once marks where the fact "
                               "goes")
                         .arg(places.size());
        return std::nullopt;
    }
    // Without "{value}" the whole pattern goes before the fact and nothing after it.
    if (places.isEmpty())
        return Wrap{pattern, QString()};
    return Wrap{pattern.left(places.constFirst()),
                pattern.mid(places.constFirst() + kValue.size())};
}

QString Wrap::beforeFor(const QString &label) const {
    return withLabel(before, label);
}

QString Wrap::afterFor(const QString &label) const {
    return withLabel(after, label);
}

// ---- the layout ----

Layout layoutOf(const QList<Label> &labels, const std::optional<Wrap> &wrap) {
    Layout layout;
    CellStore &grid = layout.grid;
    grid.setColumnCount(GridColumn::Count);
    grid.setRowCount(LineOrder::GridRows);
    LineOrder::initLineOrder(grid, LineTexts::defaults());
    // One place more than there are lines, so a key from 1 to 81 is its own index; place 0 is
    // unused.
    std::array<bool, FieldCatalogue::LineCount + 1> held{};
    // Filling starts at row 1, so row 0 stays as initLineOrder() left it. put() moves row on by
    // one, so the order of the calls is the order of the lines in the grid.
    int row = 1;
    const auto put = [&grid, &row](int key, const QString &label, const QString &before,
                                   const QString &after) {
        grid.setCell(GridColumn::Key, row, QString::number(key));
        grid.setCell(GridColumn::Label, row, label);
        grid.setCell(GridColumn::Before, row, before);
        grid.setCell(GridColumn::Text, row, QString());
        grid.setCell(GridColumn::After, row, after);
        ++row;
    };
    for (const Label &label : labels) {
        // Labels that claimed nothing have key 0 and are passed over. A second label with the same
        // key is passed over too, as each line may stand in the grid only once.
        if (label.key < 1 || label.key > FieldCatalogue::LineCount || held[std::size_t(label.key)])
            continue;
        held[std::size_t(label.key)] = true;
        if (wrap)
            put(label.key, label.label, wrap->beforeFor(label.label), wrap->afterFor(label.label));
        else
            put(label.key, label.label, label.before, label.after);
    }
    // Has to be taken before the next loop moves row on: it counts only the lines that came from
    // the sample.
    layout.lines = row - 1;
    const LineTexts defaults = LineTexts::defaults();
    // Adds every line the sample did not name, in key order, so that all 81 are in the grid
    // exactly once. With 20 lines from the sample, these fill rows 21 to 81.
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        if (held[std::size_t(key)])
            continue;
        put(key,
            FieldCatalogue::hasEditableCategory(key) ? QString()
                                                     : FieldCatalogue::fixedGridLabel(key),
            defaults.text(key, BoxColumn::Before), defaults.text(key, BoxColumn::After));
    }
    return layout;
}

} // namespace velmora::LayoutSample
