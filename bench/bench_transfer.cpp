// The work of one tab pick while Modified is set (BuildPreview, then FieldsToGrid over the 81
// lines) and one export of a full form, each against a baseline measured in the same run: for the
// pick, the same number of plain cell reads and writes on the grid; for the export, the same bytes
// written with one plain file write and its sync (and without it), with the export's text in
// memory and the safe write alone.

#include "BenchSupport.h"

#include "app/Startup.h"
#include "app/Unit1.h"
#include "document/FormDocument.h"
#include "model/LineOrder.h"
#include "platform/Application.h"
#include "platform/FileDialog.h"
#include "platform/Services.h"
#include "storage/TextFile.h"
#include "widgets/jvStringGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace velmora;
using namespace velmora::bench;

namespace {

// Every box of the form holds a text of a typical length.
void fillForm(T_Form1 &form) {
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        for (BoxColumn column : {BoxColumn::Before, BoxColumn::Text, BoxColumn::After})
            form.setText(key, column,
                         QStringLiteral("Line %1 text, of a length a site asks for").arg(key));
    }
    form.setText(
        FieldCatalogue::DescriptionKey, BoxColumn::Text,
        QStringLiteral("A first paragraph of a description.\r\nA second one.").repeated(20));
}

template <class Step> double perCall(int calls, Step &&step) {
    std::vector<double> runs;
    for (int run = 0; run < 9; ++run)
        runs.push_back(seconds([&] {
                           for (int i = 0; i < calls; ++i)
                               step(i);
                       }) /
                       calls);
    return median(runs);
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    QTemporaryDir dir;
    // Every export dialog is answered with the same file.
    const QString exported = dir.filePath(QStringLiteral("export.txt"));
    Services services;
    services.settingsFolder = dir.path();
    services.programFolder = dir.path();
    services.runFileDialog = [&exported](FileDialog &dialog, QWidget *) {
        dialog.setFileNames({exported});
        return true;
    };
    ProgramWindows windows(services);
    T_Form1 &form = *windows.form1;
    form.show();
    fillForm(form);
    TjvStringGrid &grid = *form.StringGrid();

    // A tab pick while Modified is set.
    const int calls = 50;
    const double pick = perCall(calls, [&](int) { form.PageControl1Change(); });
    const int reads = 2 * 3 * FieldCatalogue::LineCount; // preview cells and key cells
    const int writes = 3 * FieldCatalogue::LineCount;
    const double cells = perCall(calls, [&](int i) {
        int length = 0;
        for (int r = 0; r < reads; ++r)
            length += int(grid.cell(2 + r % 3, 1 + r / 3 % 81).size());
        const QString text = QString::number(i + length % 2);
        for (int w = 0; w < writes; ++w)
            grid.setCell(2 + w % 3, 1 + w / 3, text);
    });
    std::printf("tab pick with Modified set (BuildPreview + FieldsToGrid), median per pick\n");
    std::printf("  velmora  : %8.3f ms\n", pick * 1e3);
    std::printf("  baseline : %8.3f ms  (%d cell reads and %d writes on the grid)\n", cells * 1e3,
                reads, writes);
    std::printf("  ratio    : %8.2f x\n", pick / cells);

    // One export of the full form.
    form.UpdateList_SBClick();
    form.Preview_SBClick();
    const QString raw = dir.filePath(QStringLiteral("raw.txt"));
    const QByteArray bytes = Preview::exportBytes(form.Preview_RE()->toPlainText());
    const double exportTime = perCall(20, [&](int) { form.Export_SBClick(); });
    const double rawTime = perCall(20, [&](int) {
        QFile file(raw);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    });
    // An export is on the disk before it replaces the old file, so the plain write it is set
    // against waits for the disk too; the ratio to a write that does not wait is shown beside it.
    const double syncedTime = perCall(20, [&](int) {
        QFile file(raw);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            syncToDisk(file);
    });
    std::printf("export of a full form (%lld bytes), median per export\n", qlonglong(bytes.size()));
    std::printf("  velmora  : %8.3f ms\n", exportTime * 1e3);
    std::printf("  baseline : %8.3f ms  (one plain file write of the same bytes, and its sync)\n",
                syncedTime * 1e3);
    std::printf("  ratio    : %8.2f x\n", exportTime / syncedTime);
    std::printf("  without the sync: %.3f ms, ratio %.2f x\n", rawTime * 1e3, exportTime / rawTime);
    // What the export is made of: its text in memory (the grid brought up to date, the preview
    // built, its bytes) and the safe write of the bytes (temporary file, synced, put in place),
    // each alone.
    const QString safe = dir.filePath(QStringLiteral("safe.txt"));
    const double textTime = perCall(20, [&](int) {
        form.document().bringGridUpToDate();
        if (Preview::exportBytes(form.BuildPreview()).size() != bytes.size())
            std::printf("!! the export's text differs\n");
    });
    const double safeTime = perCall(20, [&](int) { TextFile::writeFile(safe, bytes); });
    std::printf("  of which : %8.3f ms  the text in memory\n", textTime * 1e3);
    std::printf("             %8.3f ms  the same bytes written safely alone\n", safeTime * 1e3);
    std::printf("  ratio to the safe write alone: %.2f x\n", exportTime / safeTime);
    return 0;
}
