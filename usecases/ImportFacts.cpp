/*
 * Brings the facts of a file into a form and, if asked, saves the form. importInto() reads the
 * file and applies it to facts the caller holds; importFacts() runs it on a local set taken from
 * the document and hands the result back before saving.
 */
#include "usecases/ImportFacts.h"

#include "document/FormDocument.h"
#include "interchange/FactsImport.h"
#include "storage/FileNoEx.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

namespace velmora::UseCases {

// Notes are added to the warnings already there, while the summary is replaced; either pointer may
// be null.
AppliedImport importInto(const QString &fileName, Facts &facts, QStringList *warnings,
                         QString *summary) {
    // Read here rather than by readFactsFile, so that standard input reads as a file does and a
    // failure keeps its reason; never more than the reader's limit is read.
    const QByteArray bytes = TextFile::readFile(fileName, MaxFactsFileBytes + 1);
    const ImportedFacts imported = readFacts(bytes, fileName);
    const AppliedImport applied = applyImport(imported, facts);
    if (warnings)
        *warnings << importNotes(fileName, imported, applied);
    if (summary)
        *summary = importSummary(fileName, imported, applied);
    return applied;
}

Report importFacts(FormDocument &document, const ImportRequest &request) {
    Report report;
    const QString form = document.fileName();
    if (request.save && !form.isEmpty() && !TextFile::isStandardStream(request.file)) {
        // Saving writes the form and its category file, so neither may be the file the facts come
        // from.
        for (const QString &output : {form, categoryFileName(form)}) {
            if (TextFile::sameFile(output, request.file)) {
                report.refusals << QCoreApplication::translate(
                                       "Outputs",
                                       "%1 is a file this run reads and is not written over")
                                       .arg(output);
                // Leaves before anything is read or the document is touched.
                return report;
            }
        }
    }
    Facts facts = document.facts();
    const AppliedImport applied =
        importInto(request.file, facts, &report.warnings, &report.summary);
    // Must come before save(), which is called on the document and not on the local facts.
    document.takeFacts(facts, applied.filledKeys, applied.categoryKeys, applied.beforeTexts);
    if (request.save) {
        document.save(form);
        report.written << form << categoryFileName(form);
    }
    return report;
}

} // namespace velmora::UseCases
