/*
 * Collects what still has to be mended in a form's facts and words each finding as a row: where it
 * stands, what is wrong, and how to mend it in the window or with a set command. The finding runs
 * on plain line texts plus a context naming the sites, channels and previous version, and helpers
 * append rows to a shared list in a fixed order. The context is gathered from the sites file
 * beside the form and the layouts that file names. A list object bound to an open document caches
 * that context by file name, gathers bursts of text changes into one recalculation, and emits a
 * signal when the rows were made anew.
 */
#include "document/FormProblems.h"

#include "document/FormDocument.h"
#include "interchange/AppStreamExport.h"
#include "interchange/PadExport.h"
#include "interchange/PadFormat.h"
#include "interchange/PadRules.h"
#include "interchange/WingetExport.h"
#include "model/Facts.h"
#include "model/Placeholders.h"
#include "model/Release.h"
#include "model/SiteText.h"
#include "platform/Errors.h"
#include "storage/FormFile.h"
#include "storage/SiteSettingsFile.h"
#include "storage/SitesFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <array>
#include <tuple>

namespace velmora {

namespace {

// The mark of something not filled in. A category that is exactly this still counts as free in
// freeAnotherLine, while holdsUnnamed finds it anywhere within a text.
constexpr QLatin1String kUnnamed("???");

// Names of "Another" lines compare with blanks and "_" alike and in any case, as the PAD file
// takes them.
QString comparableName(const QString &name) {
    // Only the ends are trimmed, and before "_" becomes a blank: " Program_Name " gives "program
    // name". Both sides of a comparison must go through here, as the result is not a name to show
    // or store.
    return name.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
}

// Places a problem on a line and fills in what names that line. A key outside 1 to LineCount gets
// only kind, key and column: freeAnotherLine returns 0 when no line is free, and that 0 must not
// reach FieldCatalogue::line.
FormProblem problemAt(const LineTexts &texts, FormProblem::Kind kind, int key, BoxColumn column) {
    FormProblem problem;
    problem.kind = kind;
    problem.key = key;
    problem.column = column;
    if (key < 1 || key > FieldCatalogue::LineCount)
        return problem;
    const Line &line = FieldCatalogue::line(key);
    problem.page = FormProblems::tr(FieldCatalogue::page(line.page).caption);
    // Lines with an editable category are known by what the author typed there. When that is
    // blank, the label falls back to the grid label, so that the row still names something.
    problem.label = FieldCatalogue::hasEditableCategory(key)
                        ? texts.text(key, BoxColumn::Category).trimmed()
                        : QString::fromLatin1(line.category);
    if (problem.label.isEmpty())
        problem.label = QString::fromLatin1(line.gridLabel).trimmed();
    // The set command writes texts, so only a problem of the text box gets a name to set it by. A
    // line without a placeholder name goes by its number, so key 26 would give "26".
    if (column == BoxColumn::Text) {
        const QString name = Placeholders::nameOf(key);
        problem.setName = name.isEmpty() ? QString::number(key) : name;
    }
    return problem;
}

// The line of pages "Another" already named after a PAD element (in its category), that has no
// text yet; 0 when there is none.
int namedAnotherLine(const LineTexts &texts, const QString &name) {
    // The lowest key wins when two lines carry the same category. Only categories are compared, in
    // the form comparableName gives both sides.
    const QString wanted = comparableName(name);
    for (int key = FieldCatalogue::FirstEditableKey; key <= FieldCatalogue::LineCount; ++key)
        if (comparableName(texts.text(key, BoxColumn::Category)) == wanted)
            return key;
    return 0;
}

// The first line of pages "Another" with neither text nor a category of its own; 0 when every
// one is taken.
int freeAnotherLine(const LineTexts &texts) {
    for (int key = FieldCatalogue::FirstEditableKey; key <= FieldCatalogue::LineCount; ++key) {
        const QString category = texts.text(key, BoxColumn::Category).trimmed();
        if (texts.text(key, BoxColumn::Text).trimmed().isEmpty() &&
            (category.isEmpty() || category == kUnnamed))
            return key;
    }
    return 0;
}

// How to mend a broken rule: in the window, and on the command line when it says otherwise.
QPair<QString, QString> mendOfRule(const RuleBreak &rule) {
    // The first of the pair is the window's wording, the second the command line's; an empty
    // second one makes commandText use the first. An element without a rule gives no values, so
    // padRule is dereferenced further down only when it was found. A missing fact that has a list
    // of values gets the list advice rather than "Type it".
    const PadRules::Rule *padRule = PadRules::ruleFor(rule.path);
    const QStringList values = padRule ? PadRules::allowedValues(*padRule) : QStringList();
    const bool fromList = !values.isEmpty();
    if (rule.isMissing() && !fromList)
        return {FormProblems::tr("Type it: every PAD file holds it (%1).").arg(rule.rule), {}};
    if (fromList) {
        // The values are spelled out for the command line only, as the window lists them in the
        // box. With eight allowed values the row shows six and then ", ...".
        constexpr int Shown = 6;
        QString listed = values.mid(0, Shown).join(QLatin1String(", "));
        if (values.size() > Shown)
            listed += QLatin1String(", ...");
        const bool several = PadRules::allowsSeveral(*padRule);
        return {several ? FormProblems::tr("Pick values of PAD's list, separated by \",\": "
                                           "Alt+Down in the box lists them all.")
                        : FormProblems::tr("Pick a value of PAD's list: Alt+Down in the box lists "
                                           "them all."),
                several ? FormProblems::tr("Pick values of PAD's list, separated by \",\" (%1).")
                              .arg(listed)
                        : FormProblems::tr("Pick a value of PAD's list (%1).").arg(listed)};
    }
    return {FormProblems::tr("Make it keep PAD's rule: %1.").arg(rule.rule), {}};
}

// The rules are checked on the expanded facts, so a placeholder is judged by the text it stands
// for. The typed texts serve to label the lines and to find named or free ones.
void addPadRules(const LineTexts &texts, const Facts &expanded, QList<FormProblem> &problems) {
    const QList<RuleBreak> broken = checkPadRules(expanded);
    QList<QPair<int, QString>> seen;
    for (const RuleBreak &rule : broken) {
        FormProblem problem;
        // An element no line feeds yet may have its line named already, with no text in it.
        const int named = rule.key ? 0 : namedAnotherLine(texts, rule.lineName);
        if (rule.key || named) {
            problem = problemAt(texts, FormProblem::Kind::PadRule, rule.key ? rule.key : named,
                                BoxColumn::Text);
            std::tie(problem.mend, problem.commandMend) = mendOfRule(rule);
            // A line whose label reads otherwise than what PAD takes from it names both.
            if (const QString meaning = Pad::lineMeaning(rule.key); !meaning.isEmpty())
                problem.label = FormProblems::tr("%1 (%2)").arg(problem.label, meaning);
            // The line named after the element: set finds it by that name.
            if (named)
                problem.setName = rule.lineName;
        } else {
            // No line feeds the element yet: the mend names a free line of pages "Another".
            const int free = freeAnotherLine(texts);
            // The problem sits on the category box, because the line has to be named before its
            // text can feed the element. problemAt therefore leaves setName empty, and it is
            // filled in below with the element's line name.
            problem = problemAt(texts, FormProblem::Kind::PadRule, free, BoxColumn::Category);
            problem.freeLine = free != 0;
            problem.mend = FormProblems::tr("Type %1 as the category of a free line of page "
                                            "Another [1] or Another [2], and the fact as its "
                                            "text.")
                               .arg(rule.lineName);
            // set names a free line after the fact it is given.
            problem.commandMend = FormProblems::tr("Set the fact: a free line of pages Another "
                                                   "is named %1 for it.")
                                      .arg(rule.lineName);
            problem.setName = rule.lineName;
        }
        problem.foundBy = FormProblems::tr("PAD file");
        problem.problem = rule.element + QLatin1String(": ") + rule.problem;
        // A line that feeds several elements the same way (the author is the contact too) is
        // listed once.
        if (problem.key && !problem.freeLine && seen.contains(qMakePair(problem.key, rule.problem)))
            continue;
        // The problem's wording is part of the pair, so two different breaks on one line both
        // stay. Free lines are exempt from the check above: the texts do not change during this
        // loop, so every element without a line is pointed at the same free line, and each of them
        // still needs its own row. The same goes for key 0.
        seen.append(qMakePair(problem.key, rule.problem));
        problems.append(problem);
    }
}

// The rules of the AppStream file and the winget manifest the form's sites name. A fact both
// lack is one row that names both.
void addChannelRules(const LineTexts &texts, const Facts &expanded,
                     const FormProblems::Context &context, QList<FormProblem> &problems) {
    // Keeps the channel's name with each break, so that the breaks of both channels can be walked
    // as one list.
    struct Found {
        QString channel;
        RuleBreak rule;
    };
    QList<Found> found;
    if (context.appStream)
        for (const RuleBreak &rule : AppStream::checkRules(expanded))
            found.append({FormProblems::tr("AppStream file"), rule});
    if (context.winget)
        for (const RuleBreak &rule : Winget::checkRules(expanded, Winget::Installer()))
            found.append({FormProblems::tr("winget manifest"), rule});
    // Marks the breaks already merged into an earlier row, so that the outer loop does not list
    // them again.
    QList<bool> told(found.size(), false);
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (told[i])
            continue;
        const RuleBreak &rule = found[i].rule;
        QStringList channels{found[i].channel};
        QStringList elements{rule.element};
        // Only missing facts are merged, as the other breaks carry a rule of their own that the
        // mend quotes. If entry 0 (AppStream file) and entry 3 (winget manifest) both lack the
        // fact of key 5, the row of entry 0 names both channels and both elements, and entry 3 is
        // skipped when its turn comes. The wording of the rule and the problem is that of the
        // first entry. Two breaks of the same channel stay apart.
        if (rule.isMissing()) {
            for (qsizetype j = i + 1; j < found.size(); ++j) {
                const RuleBreak &other = found[j].rule;
                if (!told[j] && other.isMissing() && other.key == rule.key &&
                    other.lineName == rule.lineName && !channels.contains(found[j].channel)) {
                    told[j] = true;
                    channels << found[j].channel;
                    elements << other.element;
                }
            }
        }
        FormProblem problem;
        // A break with a key belongs to that line. One with neither key nor line name has no line
        // to suggest, and lineName then says "no line".
        if (rule.key || rule.lineName.isEmpty()) {
            problem = problemAt(texts, FormProblem::Kind::ChannelRule, rule.key, BoxColumn::Text);
            problem.mend = rule.isMissing()
                               ? FormProblems::tr("Type it: the %1 needs it (%2).")
                                     .arg(channels.join(FormProblems::tr(" and the ")), rule.rule)
                               : FormProblems::tr("Make it keep the rule: %1.").arg(rule.rule);
        } else {
            // As the problem is on the category box and no setName is given, commandText prints
            // this mend without a set command.
            const int free = freeAnotherLine(texts);
            problem = problemAt(texts, FormProblem::Kind::ChannelRule, free, BoxColumn::Category);
            problem.freeLine = free != 0;
            problem.mend = FormProblems::tr("Type %1 as the category of a free line of page "
                                            "Another [1] or Another [2], and the fact as its "
                                            "text.")
                               .arg(rule.lineName);
        }
        problem.kind = FormProblem::Kind::ChannelRule;
        problem.foundBy = channels.join(FormProblems::tr(", "));
        problem.problem = elements.join(QLatin1String(", ")) + QLatin1String(": ") + rule.problem;
        problems.append(problem);
    }
}

// Adds a row for each layout that could not be read, then the breaks of each site's own settings:
// lines its layout lacks, texts that are too long, and required facts left blank.
void addSiteChecks(const LineTexts &texts, const Facts &expanded,
                   const FormProblems::Context &context, QList<FormProblem> &problems) {
    for (const QString &unreadable : context.unreadable) {
        FormProblem problem;
        problem.kind = FormProblem::Kind::SiteCheck;
        // The entries are "name: message", as rememberedBy joins them. Only the first ": "
        // separates, so "shop: Cannot open: denied" gives "shop" and "Cannot open: denied".
        problem.foundBy = unreadable.section(QLatin1String(": "), 0, 0);
        problem.problem = FormProblems::tr("The layout cannot be read: %1.")
                              .arg(unreadable.section(QLatin1String(": "), 1));
        problem.mend = FormProblems::tr("Pick the layout again in Export for All Sites.");
        problems.append(problem);
    }
    for (const FormProblems::Site &site : context.sites) {
        QList<SiteSettings::SiteLine> lines;
        // Indexed by the key itself, so slot 0 stays unused. The keys need no range check here as
        // long as the site comes from siteOfGrid, which keeps only 1 to LineCount.
        std::array<bool, FieldCatalogue::LineCount + 1> held{};
        for (int key : site.keys) {
            held[std::size_t(key)] = true;
            SiteSettings::SiteLine line;
            line.key = key;
            // Length and emptiness are judged on the expanded text, as a short placeholder may
            // stand for a long fact. The category goes in as typed.
            line.fact = expanded.text(key);
            line.category = texts.text(key, BoxColumn::Category);
            lines.append(line);
        }
        // Placeholders and "???" have rows of their own, once for all sites.
        for (const SiteSettings::CheckBreak &check : site.settings.check(lines)) {
            const int key = check.key;
            // Settings can name a key that is no line of the form, so the range is tested before
            // the key is used as an index into held.
            const bool inRange = key >= 1 && key <= FieldCatalogue::LineCount;
            QString mend;
            // The order of the cases matters: a line the layout lacks cannot be mended by typing,
            // so that comes first. Then the length is measured again: with a limit of 80 and a
            // text of 95 characters the mend says to shorten it to 80. A required line held but
            // blank comes last.
            if (!inRange || !held[std::size_t(key)]) {
                mend = FormProblems::tr("Put the line in the site's layout, or take it off the "
                                        "site's required lines.");
            } else if (const auto most = site.settings.maxLength.constFind(key);
                       most != site.settings.maxLength.cend() &&
                       SiteSettings::characterCount(expanded.text(key)) > *most) {
                mend = FormProblems::tr("Shorten the text to %1 characters at most.").arg(*most);
            } else if (site.settings.required.contains(key) &&
                       expanded.text(key).trimmed().isEmpty()) {
                mend = FormProblems::tr("Type the fact: the site requires it.");
            } else {
                // A break that is none of the three kinds above gets no row here.
                continue;
            }
            FormProblem problem =
                problemAt(texts, FormProblem::Kind::SiteCheck, key, BoxColumn::Text);
            problem.foundBy = site.name;
            // A line the site's layout lacks is mended in the layout, not in the text.
            if (!inRange || !held[std::size_t(key)])
                problem.setName.clear();
            // The full stop is added before the first letter is raised, so there is a character at
            // position 0 even if the message is empty.
            problem.problem = check.message + QLatin1Char('.');
            problem.problem[0] = problem.problem.at(0).toUpper();
            problem.mend = mend;
            problems.append(problem);
        }
    }
}

QString placeholderMend(const Placeholders::Problem &placeholder) {
    switch (placeholder.reason) {
    case Placeholders::Problem::Reason::Unknown: {
        // Takes off the two braces at each end: "{{AppVersoin}}" is 14 characters long, so 10 are
        // kept from position 2 on, "AppVersoin".
        const QString name = placeholder.placeholder.mid(2, placeholder.placeholder.size() - 4);
        QStringList names;
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
            if (!Placeholders::nameOf(key).isEmpty())
                names << Placeholders::nameOf(key);
        // Only lines that have a name are candidates, so a mistyped number is answered with a name
        // too. When nothing comes near, AppVersion serves as the example.
        const QStringList nearest = PadRules::nearestValues(names, name, 1);
        return FormProblems::tr("Name a line by its name or number between the braces, e.g. "
                                "{{%1}}.")
            .arg(nearest.value(0, QStringLiteral("AppVersion")));
    }
    case Placeholders::Problem::Reason::Circular:
        return FormProblems::tr("Type the text itself in one of the lines that name each other.");
    case Placeholders::Problem::Reason::TooLong:
        return FormProblems::tr("Name a shorter line, or type the text itself.");
    }
    return QString();
}

// Needs the facts as typed: in expanded ones the placeholders would already have been replaced,
// and there would be nothing left to place on a line.
void addPlaceholders(const LineTexts &texts, const Facts &facts, QList<FormProblem> &problems) {
    Placeholders::Expander expander(facts);
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        for (const BoxColumn column : {BoxColumn::Before, BoxColumn::Text, BoxColumn::After}) {
            const QString typed =
                column == BoxColumn::Text ? facts.text(key) : texts.text(key, column);
            // Spares the expander the boxes that cannot hold a placeholder.
            if (!Placeholders::mayHold(typed))
                continue;
            QList<Placeholders::Problem> found;
            if (column == BoxColumn::Text)
                expander.expandLine(key, &found);
            else
                expander.expand(typed, &found);
            // Each placeholder where it is typed: one found inside another line's text belongs
            // to that line.
            for (const Placeholders::Problem &placeholder : std::as_const(found)) {
                if (!typed.contains(placeholder.placeholder))
                    continue;
                FormProblem problem = problemAt(texts, FormProblem::Kind::Placeholder, key, column);
                problem.foundBy = FormProblems::tr("Placeholders");
                problem.problem = placeholder.message() + QLatin1Char('.');
                problem.mend = placeholderMend(placeholder);
                problems.append(problem);
            }
        }
    }
}

bool holdsUnnamed(const QString &text) {
    return text.contains(kUnnamed);
}

void addUnnamed(const LineTexts &texts, QList<FormProblem> &problems) {
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        if (FieldCatalogue::hasEditableCategory(key) &&
            holdsUnnamed(texts.text(key, BoxColumn::Category)) &&
            !texts.text(key, BoxColumn::Text).trimmed().isEmpty()) {
            FormProblem problem =
                problemAt(texts, FormProblem::Kind::Unnamed, key, BoxColumn::Category);
            problem.problem = FormProblems::tr("The line has a text but its category is still "
                                               "\"???\".");
            problem.mend = FormProblems::tr("Type the line's name in its category box: the "
                                            "sites and the PAD file know it by that name.");
            problems.append(problem);
        }
        if (holdsUnnamed(texts.text(key, BoxColumn::Text))) {
            FormProblem problem =
                problemAt(texts, FormProblem::Kind::Unnamed, key, BoxColumn::Text);
            problem.problem = FormProblems::tr("\"???\" stands in its text: a fact not filled in.");
            problem.mend = FormProblems::tr("Type the fact in place of \"???\".");
            problems.append(problem);
        }
    }
}

void addOldVersion(const LineTexts &texts, const QString &versionBefore,
                   QList<FormProblem> &problems) {
    const QString version = texts.text(Release::VersionKey, BoxColumn::Text);
    // Looks at the texts as typed, not expanded: a line that names the version by a placeholder
    // follows the Version line by itself, and has nothing to retype.
    const QList<int> keys = Release::linesHoldingVersion(
        [&texts](int key) { return texts.text(key, BoxColumn::Text); }, versionBefore, version);
    for (int key : keys) {
        FormProblem problem = problemAt(texts, FormProblem::Kind::OldVersion, key, BoxColumn::Text);
        problem.foundBy = FormProblems::tr("Release");
        problem.problem =
            FormProblems::tr("It still holds the version before, %1.").arg(versionBefore.trimmed());
        problem.mend = FormProblems::tr("Type the new version %1 in its place, or {{AppVersion}} "
                                        "so that it follows the Version line.")
                           .arg(version.trimmed());
        problems.append(problem);
    }
}

} // namespace

// Borrows a problem only for its naming. The kind has no part in lineName, and the text column is
// the one that adds no ending, so the result is the plain "page, label".
QString FormProblems::lineName(const LineTexts &texts, int key) {
    return problemAt(texts, FormProblem::Kind::Unnamed, key, BoxColumn::Text).lineName();
}

QString FormProblem::lineName() const {
    // Key 0 comes from a search that found no free line. It has to be answered before the
    // free-line case, which looks the key up in the catalogue.
    if (key == 0)
        return FormProblems::tr("no line");
    if (freeLine)
        return FormProblems::tr("%1, a free line (row %2)")
            .arg(page)
            .arg(FieldCatalogue::line(key).row);
    const QString line = FormProblems::tr("%1, %2").arg(page, label);
    // The text box is the line's own; the others are named.
    if (column == BoxColumn::Before)
        return FormProblems::tr("%1, before text").arg(line);
    if (column == BoxColumn::After)
        return FormProblems::tr("%1, after text").arg(line);
    return line;
}

// The window's form of the row, which reads "page, label: PAD file: element: problem Mend: ...".
// The part naming the finder is left out when foundBy is empty.
QString FormProblem::text() const {
    QString row = lineName() + QLatin1String(": ");
    if (!foundBy.isEmpty())
        row += foundBy + QLatin1String(": ");
    return row + problem + QLatin1Char(' ') + FormProblems::tr("Mend: %1").arg(mend);
}

namespace {

// An argument as a shell takes it back: quoted when it holds anything but plain characters.
QString shellWord(const QString &word) {
    // The pattern asks for at least one character, so an empty word is quoted too and stays an
    // argument of its own. Blanks, braces and "$" are not in the set and lead to quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./=:,+@%-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    // Nothing can be escaped inside single quotes, so each one in the word closes the quotes, adds
    // an escaped quote and opens them again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

// The same row as text() gives, but with the command line's mend and, when the line can be set,
// the command to do it. For the file "my app.frm" and the name AppVersion it ends in: velmora set
// 'my app.frm' AppVersion=TEXT, where the author puts the fact in place of TEXT. Both words go
// into one arg call, so that a "%2" within the file name is not taken for a place to fill.
QString FormProblem::commandText(const QString &formFile) const {
    QString row = lineName() + QLatin1String(": ");
    if (!foundBy.isEmpty())
        row += foundBy + QLatin1String(": ");
    QString how = commandMend.isEmpty() ? mend : commandMend;
    if (!setName.isEmpty())
        how += QLatin1Char(' ') +
               QStringLiteral("velmora set %1 %2")
                   .arg(shellWord(formFile), shellWord(setName + QLatin1String("=TEXT")));
    return row + problem + QLatin1Char(' ') + FormProblems::tr("Mend: %1").arg(how);
}

// The wording counts as well as the place: a row whose problem or mend reads differently is
// another problem, even on the same line and of the same kind.
bool FormProblem::operator==(const FormProblem &other) const {
    return kind == other.kind && key == other.key && column == other.column &&
           freeLine == other.freeLine && page == other.page && label == other.label &&
           foundBy == other.foundBy && problem == other.problem && mend == other.mend &&
           commandMend == other.commandMend && setName == other.setName;
}

// Lists the lines a site's text holds, in grid order, from the first rows of the grid. A key that
// stands in several rows is taken once, at its first row, and rows whose key is empty, no number
// or out of range are skipped.
FormProblems::Site FormProblems::siteOfGrid(const QString &name, const GridCells &grid, int rows,
                                            const SiteSettings &settings) {
    Site site{name, {}, settings};
    std::array<bool, FieldCatalogue::LineCount + 1> held{};
    // Row 0 is the header, so a grid of 41 rows has 40 to offer, even when 81 are asked for. A
    // grid without rows gives -1 and the loop does not run.
    rows = std::min(rows, grid.rowCount() - 1);
    for (int row = 1; row <= rows; ++row) {
        const std::optional<int> key = parseInt(grid.cell(GridColumn::Key, row));
        if (key && *key >= 1 && *key <= FieldCatalogue::LineCount && !held[std::size_t(*key)]) {
            held[std::size_t(*key)] = true;
            site.keys << *key;
        }
    }
    return site;
}

FormProblems::Site FormProblems::siteOfLayout(const QString &layoutFile) {
    const SiteSettings settings =
        SiteSettingsFile::load(SiteSettingsFile::fileFor(layoutFile)).settings;
    // Which lines a site text holds depends on the layout alone, not on the facts.
    SiteText::AppliedLayout applied =
        SiteText::applyLayout(FormFile::readForm(layoutFile), Facts(), LineTexts());
    // The settings' own number of lines goes before the layout's: 30 in the settings gives 30
    // rows, while 0 means none was set and takes what the layout applied. Either is held to the
    // preview's AllRows.
    const int rows = settings.lines > 0 ? settings.lines : applied.lines;
    return siteOfGrid(QFileInfo(layoutFile).completeBaseName(), applied.grid,
                      std::min(rows, int(Preview::AllRows)), settings);
}

// Reads from disk what the form is exported to. A form without a file has no sites file beside it
// and gets an empty context. The version before is not known here; ProblemList::update adds it
// from the document.
FormProblems::Context FormProblems::rememberedBy(const QString &formFile) {
    Context context;
    if (formFile.isEmpty())
        return context;
    const SitesFile::Loaded loaded = SitesFile::load(SitesFile::fileFor(formFile));
    context.appStream = !loaded.sites.appStream.isEmpty();
    context.winget = !loaded.sites.wingetFolder.isEmpty();
    for (const QString &layout : loaded.sites.layouts) {
        // Each layout is tried by itself, so one that fails becomes a row of its own and the
        // others are still checked.
        try {
            context.sites << siteOfLayout(layout);
        } catch (const PlatformError &error) {
            // addSiteChecks splits this text at its first ": ", so the name has to come first and
            // the separator must stay the same in both places.
            context.unreadable << QFileInfo(layout).completeBaseName() + QLatin1String(": ") +
                                      error.message();
        }
    }
    return context;
}

// Rows about the PAD file, the channels and the sites come first, each group in its own order.
// Those about what is typed in a box follow, sorted by line.
QList<FormProblem> FormProblems::find(const LineTexts &texts, const Context &context) {
    const Facts facts = Facts::fromTexts(texts);
    const Facts expanded = Placeholders::expandFacts(facts);
    QList<FormProblem> problems;
    addPadRules(texts, expanded, problems);
    addChannelRules(texts, expanded, context, problems);
    addSiteChecks(texts, expanded, context, problems);
    QList<FormProblem> byLine;
    addPlaceholders(texts, facts, byLine);
    addUnnamed(texts, byLine);
    addOldVersion(texts, context.versionBefore, byLine);
    std::stable_sort(byLine.begin(), byLine.end(),
                     [](const FormProblem &a, const FormProblem &b) { return a.key < b.key; });
    return problems + byLine;
}

// Finds the list of values a line's text may be picked from. Of the written PAD elements that
// match the line, the first that has such a list decides; a line without one gets an empty result.
FormProblems::Values FormProblems::valuesFor(const LineTexts &texts, int key) {
    if (key < 1 || key > FieldCatalogue::LineCount)
        return {};
    // Left empty for lines with a fixed category, which can then match by key only. A blank
    // category matches no element either.
    const QString category = FieldCatalogue::hasEditableCategory(key)
                                 ? comparableName(texts.text(key, BoxColumn::Category))
                                 : QString();
    for (const Pad::Element &element : Pad::elements()) {
        if (!element.written)
            continue;
        const bool fromLine = element.key == key && (element.part == Pad::Part::Text ||
                                                     element.part == Pad::Part::Platforms ||
                                                     element.part == Pad::Part::InstallKind);
        // An element goes by the name in its path or, where it has one, by its extra name; the
        // author may have typed either as the category.
        const bool named =
            !category.isEmpty() &&
            (comparableName(Pad::elementName(element.path)) == category ||
             (element.extra && comparableName(QLatin1String(element.extra)) == category));
        if (!fromLine && !named)
            continue;
        const PadRules::Rule *rule = PadRules::ruleFor(QLatin1String(element.path));
        // An element without a rule, or below with a rule but no list, does not end the search, as
        // a later element fed by the same line may still have values.
        if (!rule)
            continue;
        const QStringList values = PadRules::allowedValues(*rule);
        if (!values.isEmpty())
            return {values, PadRules::allowsSeveral(*rule)};
    }
    return {};
}

// Only changes of texts and of site settings are listened to. That another form was opened is
// noticed by its file name, in problems() and update().
ProblemList::ProblemList(FormDocument &document, QObject *parent)
    : QObject(parent), m_document(document) {
    connect(&m_document, &FormDocument::textChanged, this, &ProblemList::schedule);
    connect(&m_document, &FormDocument::siteSettingsChanged, this, &ProblemList::schedule);
}

// Puts the work off until the event loop runs again, so an import that changes 40 texts leads to
// one update instead of 40. The flag is tested again when the timer fires, because a call of
// problems() or reload() may have done the update in between.
void ProblemList::schedule() {
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_pending)
            update();
    });
}

// A caller never gets rows older than the last announced change: a pending update is done at once,
// and changed() is then emitted from within this call. A receiver that asks for the problems again
// does not start another update, as the flag and the file name are settled before the signal. The
// next update replaces the contents of the list referred to.
const QList<FormProblem> &ProblemList::problems() {
    if (m_pending || m_contextFile != m_document.fileName())
        update();
    return m_problems;
}

// The sites file and the layouts are read once for each form file, so a change to them on disk
// shows only after this.
void ProblemList::reload() {
    m_contextRead = false;
    update();
}

void ProblemList::update() {
    m_pending = false;
    if (!m_contextRead || m_contextFile != m_document.fileName()) {
        m_contextFile = m_document.fileName();
        m_context = FormProblems::rememberedBy(m_contextFile);
        m_contextRead = true;
    }
    // Works on a copy: the form's own site is put in front at each update, and in the kept context
    // these entries would pile up.
    FormProblems::Context context = m_context;
    context.versionBefore = m_document.versionBefore();
    if (!m_document.siteSettings().isEmpty()) {
        const QString name = m_document.fileName().isEmpty()
                                 ? tr("this form")
                                 : QFileInfo(m_document.fileName()).completeBaseName();
        // The form's own settings are checked against the grid in memory, so unsaved changes
        // count, unlike for the layouts, which are taken as their files held them.
        context.sites.prepend(FormProblems::siteOfGrid(
            name, m_document.grid(), m_document.siteLines(), m_document.siteSettings()));
    }
    m_problems = FormProblems::find(m_document.texts(), context);
    Q_EMIT changed();
}

} // namespace velmora
