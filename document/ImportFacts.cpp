#include "document/ImportFacts.h"

#include "document/FormDocument.h"
#include "document/FormProblems.h"
#include "document/Outputs.h"
#include "interchange/FactsImport.h"
#include "storage/FileNoEx.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

namespace velmora::UseCases {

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
    if (request.save && !form.isEmpty()) {
        if (const QString refusal =
                Outputs::writesOverInput({form, categoryFileName(form)}, {request.file});
            !refusal.isEmpty()) {
            report.refusals << refusal;
            return report;
        }
    }
    const Facts before = document.facts();
    Facts facts = before;
    const AppliedImport applied =
        importInto(request.file, facts, &report.warnings, &report.summary);
    // A line changes when its text or its category does; it is written over when it held a text
    // before. A line given the text it holds already is neither.
    QList<int> changed;
    QStringList overwritten;
    QStringList replacedTexts; // each as "line: old → new"
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        if (facts.text(key) == before.text(key) && facts.category(key) == before.category(key))
            continue;
        changed << key;
        if (facts.text(key) != before.text(key) && !before.text(key).isEmpty()) {
            overwritten << FormProblems::lineName(document.texts(), key);
            replacedTexts << QCoreApplication::translate("ImportFacts", "%1: \"%2\" → \"%3\"")
                                 .arg(overwritten.constLast(), before.text(key), facts.text(key));
        }
    }
    if (!overwritten.isEmpty() && request.confirm && !request.confirm(overwritten)) {
        report.declined = true;
        return report;
    }
    // Asked nothing (the command line), each text written over is named, old and new.
    if (!request.confirm) {
        for (const QString &replaced : std::as_const(replacedTexts))
            report.warnings << QCoreApplication::translate("ImportFacts", "replaced %1")
                                   .arg(replaced);
    }
    document.takeFacts(facts, applied.filledKeys, applied.categoryKeys, applied.beforeTexts);
    // Named after the import, so that a line it named shows its new name.
    for (int key : std::as_const(changed))
        report.changedLines << FormProblems::lineName(document.texts(), key);
    if (request.save) {
        document.save(form);
        report.written << form << categoryFileName(form);
    }
    return report;
}

} // namespace velmora::UseCases
