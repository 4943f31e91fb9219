/*
 * Turns the command line of layout into a NewLayoutRequest and prints the report that comes back.
 * Arguments are checked first, so a usage mistake ends in ExitUsage before the sample is opened.
 * The sample is then read into labels here, matched against UseCases::layoutNames, and newLayout
 * gets them ready made. The parser must have been through declare before run, since both find the
 * options by the same name functions.
 */
#include "cli/LayoutCommand.h"

#include "cli/SiteReports.h"
#include "document/NewLayout.h"
#include "platform/Errors.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

namespace velmora::cli::LayoutCommand {

namespace {

// Gives the free functions below a tr() with the context LayoutCommand. Translations are looked up
// by that context, so a changed name loses them.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(LayoutCommand)
};

// The static local lives until the program ends, which keeps the returned reference valid for
// every caller.
const QString &outputOption() {
    static const QString name = QStringLiteral("output");
    return name;
}

const QString &wrapOption() {
    static const QString name = QStringLiteral("wrap");
    return name;
}

const QString &strictOption() {
    static const QString name = QStringLiteral("strict");
    return name;
}

} // namespace

QString description() {
    return Texts::tr(
        "Writes a site's layout SITE.frm from the site's own text SAMPLE (a file, or - for "
        "standard input): one fact a line, such as \"Program Name: ...\", \"Version = ...\", "
        "\"<b>Download URL</b> ...\" or \"File Size\" and a tab. Each line's label is matched to "
        "a line by the line's name, its grid label, its page and category, its PAD element or a "
        "name download sites commonly use, in any case and without punctuation. The rows come "
        "in the sample's order, each with the sample's text before its value as the before text "
        "and what follows the value as the after text; SITE.site gets lines= their number (its "
        "other settings are kept), so the site text holds the sample's lines alone. A label "
        "that names no line, or two, is named on standard error with the nearest lines and "
        "left out; with --strict nothing is written then (exit status 1). Blank lines and "
        "comments (#, //, ;) are skipped.");
}

void declare(QCommandLineParser &parser) {
    parser.addOption(QCommandLineOption({QStringLiteral("o"), outputOption()},
                                        Texts::tr("The layout to write (SITE.site beside it)."),
                                        QStringLiteral("SITE.frm")));
    parser.addOption(QCommandLineOption(
        wrapOption(),
        Texts::tr("Wraps every row by the pattern instead of the sample's own texts: the before "
                  "text, {value} where the fact goes, then the after text; {label} is the "
                  "sample's label. E.g. '<b>{label}</b> {value}<br>'."),
        QStringLiteral("PATTERN")));
    parser.addOption(QCommandLineOption(
        strictOption(), Texts::tr("Writes nothing (exit status 1) when a label has no line of "
                                  "its own.")));
    parser.addPositionalArgument(QStringLiteral("SAMPLE"),
                                 Texts::tr("The site's text, one fact a line; - for standard "
                                           "input."),
                                 QStringLiteral("SAMPLE"));
}

int run(const QCommandLineParser &parser, Console &console) {
    const QStringList files = parser.positionalArguments();
    // The parser takes any number of positional arguments; the count is enforced here, so both no
    // sample and two samples are refused.
    if (files.size() != 1) {
        console.usageError(Texts::tr("layout takes one sample (a file, or - for standard input)"));
        return ExitUsage;
    }
    // A repeated option is legal to the parser, and value() would quietly give the last: with -o
    // a.frm -o b.frm only b.frm would be used. Counting the values refuses that.
    if (!parser.isSet(outputOption()) || parser.values(outputOption()).size() > 1) {
        console.usageError(Texts::tr("layout needs -o SITE.frm once"));
        return ExitUsage;
    }
    const QString output = parser.value(outputOption());
    // An empty name passes the isSet test above, as -o "" counts as set, so it is refused here
    // together with the standard stream.
    if (TextFile::isStandardStream(output) || output.isEmpty()) {
        console.usageError(
            Texts::tr("a layout is a file with its SITE.site beside it: give -o a file name"));
        return ExitUsage;
    }
    // No isSet test is needed: without --wrap the list is empty and its size 0 passes.
    if (parser.values(wrapOption()).size() > 1) {
        console.usageError(Texts::tr("--wrap is given once"));
        return ExitUsage;
    }
    UseCases::NewLayoutRequest request;
    request.output = output;
    request.wrap = parser.value(wrapOption());
    request.strict = parser.isSet(strictOption());
    request.reads << files.constFirst();
    // Parsed only to check the pattern; the result is dropped and the request carries the pattern
    // as typed. Doing it before the sample is read makes a bad pattern a usage error. An absent
    // --wrap gives an empty text, which skips the check.
    if (!request.wrap.isEmpty()) {
        QString error;
        if (!LayoutSample::Wrap::parse(request.wrap, &error)) {
            console.usageError(error);
            return ExitUsage;
        }
    }
    // A sample that cannot be read ends as ExitFailed, apart from the usage errors above, and
    // before newLayout is called.
    try {
        request.labels =
            LayoutSample::read(UseCases::readSample(files.constFirst()), UseCases::layoutNames());
    } catch (const PlatformError &error) {
        console.error(error);
        return ExitFailed;
    }
    return printReport(UseCases::newLayout(request), console);
}

} // namespace velmora::cli::LayoutCommand
