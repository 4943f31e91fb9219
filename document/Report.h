#pragma once

#include "interchange/PadExport.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::UseCases {

// What a command that writes files did, or would do, and everything it found on the way: the one
// result of a release, Export for All Sites, Import Facts and Export PAD, whichever face ran it.
// The window shows it (Report::lines joined), the command line prints it line by line.
struct Report {
    // A check of a site's settings that the site's text breaks.
    struct Check {
        QString site; // the layout's name without ".frm"
        QString text; // "line 26 (Version): 3 characters, at most 2."
    };
    // A placeholder left as typed, where it stands.
    struct Placeholder {
        int key = 0;   // the line of the facts it stands in; 0 in a layout's own texts
        QString where; // "line 37 (Download URL)", or the site whose layout holds it
        QString message; // "{{AppVerison}} names no line"
    };
    // A file that is not written, or not put in place, and why.
    struct NotWritten {
        QString file;
        QString message; // the error box's text, without its full stop
        QString reason;  // the system's words ("No space left on device"), when it gave any
    };
    // A rule of the AppStream file or the winget manifest that the facts break.
    struct FormatRule {
        QString file; // the file (or folder of the manifest) in messages
        RuleBreak rule;
    };
    // A line other than the version that still holds the version before.
    struct OldVersion {
        int key = 0;
        QString caption;
    };

    // A refusal of the whole run before anything is read for the outputs: no sites named, a line
    // that names none or that the Line Order does not reach, an installer that is not there.
    QStringList refusals;
    QList<NotWritten> notWritten;
    QList<Check> checks;
    QList<Placeholder> placeholders;
    QStringList settingsWarnings; // lines of a .site not understood: "a: a.site, line 2: ..."
    QStringList warnings;         // other remarks that fail nothing (NAME.sites lines, readers)
    QString padFile;              // the PAD file the run writes or checked; empty: none
    QList<RuleBreak> padRules;
    QList<FormatRule> formatRules; // the AppStream file's and the winget manifest's
    QList<OldVersion> oldVersion;
    QString summary; // a closing text of the command's own (Import Facts: what was taken)
    QStringList changedLines; // the lines an import changed, in the author's words

    QStringList written;   // files put in place, in the order they were written
    QStringList toReplace; // files that exist and are (or would be) replaced
    bool strict = false;   // checks, placeholders, PAD rules and settings fail the run
    bool checkOnly = false; // everything checked, nothing written
    bool declined = false;  // the author kept the files there: nothing written
    // Under strict a broken check, placeholder, PAD, AppStream or winget rule or setting not
    // understood keeps every
    // file as it was; one file alone (a PAD file, one site text) is written all the same, and
    // named by this name in the failure.
    bool strictKeepsFiles = true;
    QString writtenAnyway;

    // How many findings fail the run under strict.
    int strictFindings() const;
    // Whether the run failed: a refusal, a file not written, or strict and a finding.
    bool failed() const;
    // The command line's exit status: 0 done, 1 failed.
    int exitStatus() const { return failed() ? 1 : 0; }
    // Whether anything needs the author's eye: the window then shows a box, else only the
    // status bar's line.
    bool needsAttention() const;
};

// One line of a report's wording, the same on both faces.
struct ReportLine {
    enum class Kind {
        Failure, // why the run failed; always told
        Finding, // a check, placeholder, PAD rule or setting; under strict part of the failure
        Warning, // a remark; the command line keeps it back with --quiet
        Done,    // what was written; the window's status bar
    };
    Kind kind;
    QString text;
};

// The report in words: the failures, then the findings (site checks, placeholders, the PAD
// rules, settings not understood), remarks and the lines still holding the old version, and
// last what was written (or would be, with checkOnly).
QList<ReportLine> reportLines(const Report &report);
// The lines of the kinds given, one a line: the window's box and status bar.
QString reportText(const Report &report, QList<ReportLine::Kind> kinds = {
                                             ReportLine::Kind::Failure, ReportLine::Kind::Finding,
                                             ReportLine::Kind::Warning, ReportLine::Kind::Done});

// The name a site goes by in messages: its layout's file name without ".frm".
QString siteName(const QString &layoutFile);

} // namespace velmora::UseCases
