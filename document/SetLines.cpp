/*
 * Opens a form under its lock, sets named lines in it and writes it back through one commit.
 * setLines loads the document, passes on what opening found, and hands the changes to applyLines,
 * which adds the installer's size as one more named line. The report lists files as written only
 * after the commit has returned.
 */
#include "document/SetLines.h"

#include "document/FormDocument.h"
#include "document/LineChanges.h"
#include "document/Outputs.h"
#include "interchange/FactNames.h"
#include "model/Release.h"
#include "storage/FileNoEx.h"
#include "storage/FormFile.h"
#include "storage/FormLock.h"

namespace velmora::UseCases {

void applyLines(FormDocument &document, const LineChanges &changes) {
    QList<QPair<QString, QString>> named = changes.lines;
    // The size entry is built before setLines runs, so an installer that raises leaves the
    // document untouched, and sizeText is given the size line's text from before the typed values.
    if (!changes.installer.isEmpty())
        named.append({QString::number(Release::SizeKey),
                      changes.sizeText(LineChanges::installerBytes(changes.installer),
                                       document.text(Release::SizeKey, BoxColumn::Text))});
    document.setLines(named, FactNames::catalogue());
}

Report setLines(const SetLinesRequest &request) {
    Report report;
    // Held until the function returns, so that reading, changing and committing the form all
    // happen under the same lock.
    const FormLock lock(request.form);
    FormDocument document;
    document.start();
    document.open(request.form);
    const auto warn = [&](const QString &text) {
        if (request.warn)
            request.warn(text);
        else
            report.warnings << text;
    };
    if (!document.recovered().isEmpty())
        warn(document.recovered());
    if (const QString shortForm =
            FormFile::shortFormWarning(request.form, document.heldRows() + 1);
        !shortForm.isEmpty())
        warn(shortForm);
    // With nothing to set, the form is opened but not rewritten: written stays empty, and the
    // report holds at most the warnings.
    if (request.lines.isEmpty() && request.installer.isEmpty())
        return report;
    // Taken before applyLines, which changes the document in place; afterwards there would be
    // nothing to compare with.
    const QStringList categoriesBefore = document.facts().categories();
    applyLines(document, {request.lines, request.installer});
    // The cells written below come from the line order's grid, so it has to catch up with the
    // lines just set.
    document.bringGridUpToDate();
    // A line named for a fact keeps its name in the category file, written with the form.
    const QStringList categories = document.facts().categories();
    const bool categoriesChanged = categories != categoriesBefore;
    Outputs outputs;
    outputs.journalBeside(request.form);
    FormDocument::addFormFiles(outputs, request.form, document.lineOrder().cells(),
                               categoriesChanged ? &categories : nullptr, nullptr);
    outputs.commit();
    report.written << request.form;
    if (categoriesChanged)
        report.written << categoryFileName(request.form);
    return report;
}

} // namespace velmora::UseCases
