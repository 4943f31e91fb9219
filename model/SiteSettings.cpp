/*
 * Reads one site's settings from key=value bytes, writes them back, and applies them to facts.
 * Parsing passes each entry through one callback that either fills a field or records a warning,
 * so a bad line leaves the earlier settings standing. The same name tables serve reading and
 * writing, which keeps the two in step. Facts are rewritten one UTF-16 unit at a time, breaks
 * before escapes, while the checks measure the fact before that rewriting. Checking walks the
 * lines first and then the required keys, sharing a table of the lines already met.
 */
#include "model/SiteSettings.h"

#include "model/FieldCatalogue.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <array>

namespace velmora {

namespace {

// A free function with a fixed translation context, so the helpers outside the class and its
// methods share one set of translations.
QString tr(const char *text) {
    return QCoreApplication::translate("SiteSettings", text);
}

// Each name's position must equal the value of its enumerator in Escape or Breaks: pick turns the
// index into the enum and toBytes turns the enum into the index. A new enumerator needs its name
// at the same position.
const char *const kEscapeNames[] = {"none", "xml", "html", "json"};
const char *const kBreakNames[] = {"keep", "space", "br"};

// Matches the whole value, case included, so "XML" is refused. On failure result is left
// untouched, and a refused line keeps the setting an earlier line gave.
template <class Enum, std::size_t N>
bool pick(const QString &value, const char *const (&names)[N], Enum &result) {
    for (std::size_t i = 0; i < N; ++i) {
        if (value == QLatin1String(names[i])) {
            result = Enum(i);
            return true;
        }
    }
    return false;
}

bool isBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator;
}

// Appends one character of a fact in its escaped form.
void appendEscaped(QString &out, QChar c, SiteSettings::Escape escape) {
    switch (escape) {
    case SiteSettings::Escape::None:
        break;
    case SiteSettings::Escape::Xml:
    case SiteSettings::Escape::Html:
        if (c == QLatin1Char('&')) {
            out += QLatin1String("&amp;");
            return;
        }
        if (c == QLatin1Char('<')) {
            out += QLatin1String("&lt;");
            return;
        }
        if (c == QLatin1Char('>')) {
            out += QLatin1String("&gt;");
            return;
        }
        // A double quote is escaped for html only; with xml it passes through as typed.
        if (c == QLatin1Char('"') && escape == SiteSettings::Escape::Html) {
            out += QLatin1String("&quot;");
            return;
        }
        break;
    case SiteSettings::Escape::Json:
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            return;
        case '\\':
            out += QLatin1String("\\\\");
            return;
        case '\b':
            out += QLatin1String("\\b");
            return;
        case '\f':
            out += QLatin1String("\\f");
            return;
        case '\n':
            out += QLatin1String("\\n");
            return;
        case '\r':
            out += QLatin1String("\\r");
            return;
        case '\t':
            out += QLatin1String("\\t");
            return;
        default:
            if (c.unicode() < 0x20) {
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                return;
            }
        }
        break;
    }
    out += c;
}

// Lines with an editable category use the caption passed in; for the others that argument is
// ignored and the catalogue's own is used.
QString captionOf(int key, const QString &category) {
    if (FieldCatalogue::hasEditableCategory(key))
        return category;
    return QString::fromLatin1(FieldCatalogue::line(key).category);
}

SiteSettings::CheckBreak checkBreak(int key, const QString &category, const QString &message) {
    return {key, captionOf(key, category), message};
}

// Whether the text holds "???": a scan for single question marks, which most texts have few of.
bool holdsUnnamed(QStringView text) {
    const qsizetype last = text.size() - 2;
    for (qsizetype i = text.indexOf(QLatin1Char('?')); i >= 0 && i < last;
         i = text.indexOf(QLatin1Char('?'), i + 1)) {
        if (text[i + 1] == QLatin1Char('?') && text[i + 2] == QLatin1Char('?'))
            return true;
    }
    return false;
}

} // namespace

QString SiteSettings::CheckBreak::text() const {
    if (caption.isEmpty())
        return tr("line %1: %2.").arg(key).arg(message);
    // Caption and message go in through one arg call, because a typed caption holding "%3" would
    // otherwise be filled with the message.
    return tr("line %1 (%2): %3.").arg(key).arg(caption, message);
}

int SiteSettings::numberOf(const QString &text) {
    // Six digits at most keep the result within 999999, so toInt cannot overflow. Only the digits
    // 0 to 9 pass, so a sign, a blank or a digit of another script gives -1, while "0" is a valid
    // number.
    if (text.isEmpty() || text.size() > 6)
        return -1;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return text.toInt();
}

// Must test every field, as must operator== and toBytes. A limit of 0 counts as set, because the
// map then holds an entry.
bool SiteSettings::isEmpty() const {
    return lines == 0 && escape == Escape::None && breaks == Breaks::Keep && maxLength.isEmpty() &&
           required.isEmpty();
}

bool SiteSettings::operator==(const SiteSettings &other) const {
    return lines == other.lines && escape == other.escape && breaks == other.breaks &&
           maxLength == other.maxLength && required == other.required;
}

SiteSettings SiteSettings::parse(const QByteArray &bytes, QList<Warning> *warnings) {
    SiteSettings settings;
    const auto warn = [warnings](int line, const QString &message) {
        if (warnings)
            warnings->append({line, message});
    };
    QSet<QString> seen;
    const auto take = [&](const KeyValueText::Entry &entry) {
        const int number = entry.line;
        const QString &key = entry.key;
        const QString &value = entry.value;
        // A setting taken twice counts with its last value.
        const auto taken = [&](const QString &setting) {
            if (seen.contains(setting))
                warn(number, tr("'%1' is set again; this value counts").arg(key));
            seen.insert(setting);
        };

        if (key == QLatin1String("lines")) {
            const int n = numberOf(value);
            if (n >= 1 && n <= FieldCatalogue::LineCount) {
                settings.lines = n;
                taken(key);
            } else
                warn(number, tr("lines must be a number from 1 to 81, not '%1'").arg(value));
        } else if (key == QLatin1String("escape")) {
            if (pick(value, kEscapeNames, settings.escape))
                taken(key);
            else
                warn(number, tr("escape must be none, xml, html or json, not '%1'").arg(value));
        } else if (key == QLatin1String("breaks")) {
            if (pick(value, kBreakNames, settings.breaks))
                taken(key);
            else
                warn(number, tr("breaks must be keep, space or br, not '%1'").arg(value));
        } else if (key.startsWith(QLatin1String("maxlength."))) {
            const QString name = key.mid(int(qstrlen("maxlength.")));
            const int line = Placeholders::keyOf(name);
            const int most = numberOf(value);
            if (line == 0) {
                warn(number, tr("'%1' names no line, ignored").arg(name));
            } else if (most < 0) {
                warn(number, tr("%1 must be a number of characters, not '%2'").arg(key, value));
            } else {
                settings.maxLength.insert(line, most);
                // Remembered under the line's number, so a limit given once by name and once by
                // number is recognised as the same setting.
                taken(QStringLiteral("maxlength.%1").arg(line));
            }
        } else if (key == QLatin1String("required")) {
            // Empty items are skipped silently, so "3,,5" gives 3 and 5. Lines from several
            // required entries are gathered together, hence no call to taken here.
            const QStringList names = value.split(QLatin1Char(','));
            for (const QString &item : names) {
                const QString name = item.trimmed();
                if (name.isEmpty())
                    continue;
                const int line = Placeholders::keyOf(name);
                if (line == 0)
                    warn(number, tr("'%1' names no line, ignored").arg(name));
                else if (!settings.required.contains(line))
                    settings.required.append(line);
            }
        } else {
            warn(number, tr("unknown setting '%1', ignored").arg(key));
        }
    };
    KeyValueText::read(bytes, KeyValueText::Comments::Anywhere, warnings, take);
    // Sorted once all entries are in, since names may come in any order; operator== compares the
    // lists in order, and toBytes and check follow it.
    std::sort(settings.required.begin(), settings.required.end());
    return settings;
}

QByteArray SiteSettings::toBytes() const {
    QString text;
    if (lines != 0)
        text += QStringLiteral("lines=%1\n").arg(lines);
    if (escape != Escape::None)
        text += QStringLiteral("escape=%1\n").arg(QLatin1String(kEscapeNames[int(escape)]));
    if (breaks != Breaks::Keep)
        text += QStringLiteral("breaks=%1\n").arg(QLatin1String(kBreakNames[int(breaks)]));
    // The map iterates by ascending key, so equal settings give the same bytes.
    for (auto it = maxLength.cbegin(); it != maxLength.cend(); ++it)
        text += QStringLiteral("maxlength.%1=%2\n").arg(it.key()).arg(it.value());
    if (!required.isEmpty()) {
        QStringList keys;
        for (int key : required)
            keys << QString::number(key);
        text += QStringLiteral("required=%1\n").arg(keys.join(QLatin1Char(',')));
    }
    return text.toUtf8();
}

QString SiteSettings::siteFact(const QString &fact) const {
    const bool keep = breaks == Breaks::Keep;
    if (keep && escape == Escape::None)
        return fact;
    const QLatin1String breakText =
        breaks == Breaks::Br ? QLatin1String("<br>") : QLatin1String(" ");
    QString out;
    out.reserve(fact.size() + fact.size() / 8);
    for (qsizetype i = 0; i < fact.size(); ++i) {
        const QChar c = fact.at(i);
        // Breaks are handled before escaping, so the inserted "<br>" keeps its brackets: with br
        // and html, "a", CR LF, "b<" becomes "a<br>b&lt;". With keep, break characters go to
        // appendEscaped like any others, and json writes them as \r and \n.
        if (!keep && isBreak(c)) {
            if (c == QLatin1Char('\r') && i + 1 < fact.size() &&
                fact.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += breakText;
            continue;
        }
        appendEscaped(out, c, escape);
    }
    return out;
}

int SiteSettings::characterCount(const QString &fact) {
    int count = 0;
    for (qsizetype i = 0; i < fact.size(); ++i) {
        const QChar c = fact.at(i);
        // A CR LF or a surrogate pair skips its second unit and counts once: "a", CR LF, "b" gives
        // 3. A half without its partner counts as one.
        if (c == QLatin1Char('\r') && i + 1 < fact.size() && fact.at(i + 1) == QLatin1Char('\n'))
            ++i;
        else if (c.isHighSurrogate() && i + 1 < fact.size() && fact.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QList<SiteSettings::CheckBreak> SiteSettings::check(const QList<SiteLine> &lines) const {
    QList<CheckBreak> broken;
    // Indexed by key, with slot 0 unused. The range test below must come before the lookup, or a
    // stray key would read outside the array.
    std::array<bool, FieldCatalogue::LineCount + 1> checked{};
    for (const SiteLine &line : lines) {
        if (line.key < 1 || line.key > FieldCatalogue::LineCount || checked[std::size_t(line.key)])
            continue;
        checked[std::size_t(line.key)] = true;
        const auto add = [&](const QString &message) {
            broken.append(checkBreak(line.key, line.category, message));
        };
        if (const auto most = maxLength.constFind(line.key); most != maxLength.cend()) {
            const int count = characterCount(line.fact);
            // A fact exactly at the limit passes: 80 characters with a limit of 80 add nothing.
            if (count > *most)
                add(tr("%1 characters, at most %2").arg(count).arg(*most));
        }
        if (required.contains(line.key) && line.fact.trimmed().isEmpty())
            add(tr("empty, but the site requires it"));
        for (const Placeholders::Problem &problem : line.placeholders)
            add(problem.message());
        if (holdsUnnamed(line.before) || holdsUnnamed(line.fact) || holdsUnnamed(line.after))
            add(tr("\"???\" in its text, a category or a fact not filled in"));
    }
    for (int key : required) {
        // The fields are public, so required may hold keys that parse would refuse; the range test
        // keeps them from indexing the table and reports them as missing. No category is at hand
        // here, so a line with an editable one is named by its number alone.
        if (key < 1 || key > FieldCatalogue::LineCount || !checked[std::size_t(key)])
            broken.append(
                checkBreak(key, QString(), tr("not in the site text, but the site requires it")));
    }
    return broken;
}

} // namespace velmora
