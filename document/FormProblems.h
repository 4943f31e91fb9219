#pragma once

#include "model/FieldCatalogue.h"
#include "model/GridCells.h"
#include "model/LineTexts.h"
#include "model/SiteSettings.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace velmora {

// One problem of a form, where its author can mend it: the line and its box, what is wrong and
// how to mend it.
struct FormProblem {
    enum class Kind {
        PadRule,     // the PAD file would break one of PAD's rules
        SiteCheck,   // a remembered site's check breaks (length, a required line)
        Placeholder, // a placeholder that names no line, leads round a circle or grows too long
        Unnamed,     // "???": a category not named yet, a fact not filled in
        OldVersion,  // a line still holds the version before the last release
        ChannelRule, // the AppStream file or the winget manifest would break one of its rules
    };
    Kind kind = Kind::PadRule;
    int key = 0;                        // the line; 0 for a problem of no line
    BoxColumn column = BoxColumn::Text; // its box to mend
    // The line is a free line of pages "Another" that the mend asks to name: the problem has no
    // line of its own yet.
    bool freeLine = false;
    QString page;    // "Company"
    QString label;   // the line's category as its page shows it: "Name", or the typed one
    QString foundBy; // "PAD file", a site's name, or empty for the form itself
    QString problem; // what is wrong, a sentence
    QString mend;    // how to mend it, a sentence
    // The same on the command line, where the window's keys do not apply; empty: mend.
    QString commandMend;
    // The name `velmora set` takes for the line whose text mends the problem (its name, its
    // number, or the fact a free line is to be named for); empty where setting a text does not
    // mend it (a before or after text, a category, a layout).
    QString setName;

    // The line in the author's words: "Company, Name", "Company, Name, before text" for a
    // problem in its before or after text, "Another [1], a free line (row 3)", or "no line" for
    // a problem of no line.
    QString lineName() const;
    // One row as the command line prints it: "Application, Version: PAD file: ... Mend: ...".
    QString text() const;
    // The row as `velmora problems` prints it for a form file: the mend in the command line's
    // words, with the `velmora set` command that mends it where one does:
    // "... Mend: Type it: ... velmora set facts.frm AppVersion=TEXT".
    QString commandText(const QString &formFile) const;
    bool operator==(const FormProblem &other) const;
};

// Every problem of a form that its author can mend, worked out from its texts: the rules of the
// PAD file, each remembered site's checks, placeholders that name no line (each once, with its
// line), "???" categories and facts, and the lines still holding the version before the last
// release. Plain logic: the window and the command line show the same rows.
class FormProblems {
    Q_DECLARE_TR_FUNCTIONS(velmora::FormProblems)

public:
    // A site the texts are checked for: which lines its text holds and its settings.
    struct Site {
        QString name;    // the layout's name without its folder and suffix
        QList<int> keys; // the lines its text holds, each once
        SiteSettings settings;
    };
    // What around the texts the problems depend on: read from files once, not at every key.
    struct Context {
        QList<Site> sites;
        // A remembered layout that cannot be read: its name and the reason.
        QStringList unreadable;
        // The version before the last release; empty when no release was made.
        QString versionBefore;
        // The form's sites name an AppStream file or a winget manifest (appstream=, winget=):
        // their rules are the form's problems too.
        bool appStream = false;
        bool winget = false;
    };

    // The site of a layout file and the settings beside it (LAYOUT.site). Raises PlatformError
    // when the layout cannot be read.
    static Site siteOfLayout(const QString &layoutFile);
    // A site of a grid's first rows: the form's own site text with its own settings.
    static Site siteOfGrid(const QString &name, const GridCells &grid, int rows,
                           const SiteSettings &settings);
    // The sites a form file remembers (NAME.sites beside it); none for a form without a file or
    // without that file. A layout that cannot be read is listed in unreadable.
    static Context rememberedBy(const QString &formFile);

    // The problems of the texts, in this order: PAD rules, AppStream and winget rules (a fact
    // both lack told once), site checks (site by site), each in
    // the order of the lines, then placeholders, "???" and the version before, by line.
    static QList<FormProblem> find(const LineTexts &texts, const Context &context);
    // A line's text box in the author's words, as the list names it: "Program, Version".
    static QString lineName(const LineTexts &texts, int key);

    // The values PAD allows for a line, from its list: the fixed lines (Application Type, the
    // categories, Platforms, Install Support ...) and the lines of pages "Another" named after a
    // PAD element that takes a list (release status, languages ...). Empty for any other line.
    struct Values {
        QStringList values;
        bool several = false; // a list of values separated by ","
    };
    static Values valuesFor(const LineTexts &texts, int key);
};

class FormDocument;

// The problems of an open form, kept up to date as its texts change: a change is taken in once
// the events of the moment are handled, so a transfer that changes 81 texts works them out once.
// The files around the form (its remembered sites) are read again when the form's file changes
// and on reload().
class ProblemList : public QObject {
    Q_OBJECT

public:
    explicit ProblemList(FormDocument &document, QObject *parent = nullptr);

    // The problems as they stand now (worked out here when a change is still pending).
    const QList<FormProblem> &problems();
    // Reads the files around the form again and works the problems out.
    void reload();

Q_SIGNALS:
    // The problems were worked out again.
    void changed();

private:
    void update();
    void schedule();

    FormDocument &m_document;
    FormProblems::Context m_context;
    QString m_contextFile;
    bool m_contextRead = false;
    bool m_pending = true;
    QList<FormProblem> m_problems;
};

} // namespace velmora
