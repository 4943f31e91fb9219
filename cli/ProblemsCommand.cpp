/*
 * Opens a form, gathers what it has to be checked against, and prints each problem found as a row
 * on standard output. The context starts from what is remembered for the opened file, then takes
 * the version before and the form's own site settings. Exit status ExitFailed stands both for
 * problems found and for a form that could not be processed; in the second case the error goes to
 * the console.
 */
#include "cli/ProblemsCommand.h"

#include "document/FormDocument.h"
#include "document/FormProblems.h"
#include "platform/Errors.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

namespace velmora::cli::ProblemsCommand {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(ProblemsCommand)
};

QString versionBeforeOption() {
    return QStringLiteral("version-before");
}

} // namespace

QString description() {
    return Texts::tr(
        "Prints every problem of a form, one a line, as the window's list of problems shows "
        "them: the line (its page and label), what finds it (the PAD file, a site, the "
        "placeholders or the release), what is wrong and how to mend it, with the velmora set "
        "command that mends it where one does. Checked are the rules of the PAD file, the checks "
        "of each site FACTS.sites names and of the form's own settings, placeholders that name "
        "no line, \"???\" left in a category or a fact, and with --version-before the lines still "
        "holding that version. The exit status is 1 when there is any problem, 0 when there is "
        "none.");
}

void declare(QCommandLineParser &parser) {
    parser.addOption(QCommandLineOption(
        versionBeforeOption(),
        Texts::tr("The version of the release before: lines still holding it are problems."),
        QStringLiteral("VERSION")));
    parser.addPositionalArgument(QStringLiteral("FACTS"), Texts::tr("The form with the facts."),
                                 QStringLiteral("FACTS.frm"));
}

int run(const QCommandLineParser &parser, Console &console) {
    const QStringList files = parser.positionalArguments();
    // The size test must come first: constFirst() may not be called on an empty list, and the ||
    // stops before it when no file is given.
    if (files.size() != 1 || TextFile::isStandardStream(files.constFirst())) {
        console.usageError(Texts::tr("problems needs one form file"));
        return ExitUsage;
    }
    try {
        // The form as the window opens it: its texts, categories and own site settings.
        FormDocument document;
        document.start();
        document.open(files.constFirst());
        // Asked for after open, because the context is looked up by the name of the file the
        // document holds.
        FormProblems::Context context = FormProblems::rememberedBy(document.fileName());
        // Without the option this is an empty text, and no version is looked for.
        context.versionBefore = parser.value(versionBeforeOption());
        // The form's own settings go ahead of the remembered sites; a form without any adds no
        // entry.
        if (!document.siteSettings().isEmpty())
            context.sites.prepend(FormProblems::siteOfGrid(Texts::tr("the form's own settings"),
                                                           document.grid(), document.siteLines(),
                                                           document.siteSettings()));
        QString rows;
        const QList<FormProblem> problems = FormProblems::find(document.texts(), context);
        // The file name is passed as the user typed it, so a command printed in a row can name the
        // same form. The rows are gathered first and written in one go; with no problems the text
        // written is empty.
        for (const FormProblem &problem : problems)
            rows += problem.commandText(files.constFirst()) + QLatin1Char('\n');
        TextFile::writeFile(QStringLiteral("-"), rows.toUtf8());
        // Both arms are cast so that the conditional yields a plain int.
        return problems.isEmpty() ? int(ExitWritten) : int(ExitFailed);
    } catch (const PlatformError &error) {
        console.error(error);
        return ExitFailed;
    }
}

} // namespace velmora::cli::ProblemsCommand
