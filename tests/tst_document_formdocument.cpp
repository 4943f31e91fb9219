// The form document driven through its verbs, with no window: texts and their announcements,
// the transfers, open, save, the autosave, new form and Apply Layout.
#include "document/FormDocument.h"
#include "platform/Errors.h"
#include "storage/CategoryFile.h"
#include "storage/FormFile.h"
#include "storage/SiteSettingsFile.h"
#include "storage/SitesExport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "FormBuilders.h"
#include "tests/PreviewTexts.h"
#include "tests/TestFiles.h"

using namespace velmora;
using velmora::testing::formBytes;
using velmora::testing::putFile;
using velmora::testing::readBack;

namespace {

// Every line as "key|Lkey|Bkey=|factkey|;".
QStringList factRows() {
    QStringList rows;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        rows << QStringLiteral("%1|L%1|B%1=|fact%1|;").arg(key);
    return rows;
}

// The keys of the grid's rows 1 and up.
QStringList keys(const GridCells &grid) {
    QStringList result;
    for (int row = 1; row < grid.rowCount(); ++row)
        result << grid.cell(GridColumn::Key, row);
    return result;
}
QStringList keys(const FormDocument &doc) {
    return keys(doc.grid());
}

} // namespace

class TestFormDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_doc = std::make_unique<FormDocument>();
        m_doc->start();
    }

    void aTextChangeIsAnnouncedAndMarksTheForm() {
        QSignalSpy changed(m_doc.get(), &FormDocument::textChanged);
        QVERIFY(!m_doc->status().modified());
        m_doc->setText(26, BoxColumn::Text, FieldCatalogue::defaultText(26, BoxColumn::Text));
        QCOMPARE(changed.count(), 0); // the same text is no change
        QVERIFY(!m_doc->status().modified());
        m_doc->setText(26, BoxColumn::Text, QStringLiteral("2.1"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 26);
        QVERIFY(m_doc->status().modified());
        QVERIFY(m_doc->status().unsaved());
        // The Description keeps its line breaks as CR LF, whatever it is given.
        m_doc->setText(52, BoxColumn::Text, QStringLiteral("one\ntwo\rthree"));
        QCOMPARE(m_doc->text(52, BoxColumn::Text), QStringLiteral("one\r\ntwo\r\nthree"));
    }

    // A key in two rows whose texts differ changes the text on the way and back: that is a change
    // of the form, though the text ends as it was.
    void gridToFieldsMarksATextChangedOnTheWay() {
        QVERIFY(putFile(m_dir->filePath(QStringLiteral("twice.frm")),
                        formBytes({QStringLiteral("1|L|B=|other|;"), QStringLiteral("1|L|B=|x|;")})));
        m_doc->open(m_dir->filePath(QStringLiteral("twice.frm")));
        QCOMPARE(m_doc->text(1, BoxColumn::Text), QStringLiteral("x"));
        QVERIFY(!m_doc->status().modified());
        m_doc->setText(1, BoxColumn::Text, QStringLiteral("x"));
        QSignalSpy changed(m_doc.get(), &FormDocument::textChanged);
        m_doc->gridToFields();
        QCOMPARE(m_doc->text(1, BoxColumn::Text), QStringLiteral("x"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_doc->status().modified());
    }

    // Writing the texts into the grid announces each written column once, not each cell.
    void fieldsToGridAnnouncesAColumnOnce() {
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
            m_doc->setText(key, BoxColumn::Before, QStringLiteral("b%1").arg(key));
            m_doc->setText(key, BoxColumn::Text, QStringLiteral("t%1").arg(key));
            m_doc->setText(key, BoxColumn::After, QStringLiteral("a%1").arg(key));
        }
        QSignalSpy data(&m_doc->lineOrder(), &QAbstractItemModel::dataChanged);
        m_doc->fieldsToGrid();
        QCOMPARE(data.count(), 3);
        QCOMPARE(m_doc->grid().cell(GridColumn::Text, 81), QStringLiteral("t81"));
        QCOMPARE(previewText(*m_doc).split(QLatin1Char('\n')).at(80), QStringLiteral("b81t81a81"));
    }

    void openTakesTheFileAndItsCategories() {
        const QString form = m_dir->filePath(QStringLiteral("facts.frm"));
        QVERIFY(putFile(form, formBytes(factRows())));
        QVERIFY(putFile(m_dir->filePath(QStringLiteral("facts.col")), "License\r\nBug Tracker\r\n"));
        m_doc->open(form);
        QCOMPARE(m_doc->fileName(), QFileInfo(form).absoluteFilePath());
        QCOMPARE(m_doc->folder(), QFileInfo(form).absolutePath() + QLatin1Char('/'));
        QCOMPARE(m_doc->text(26, BoxColumn::Text), QStringLiteral("fact26"));
        QCOMPARE(m_doc->text(26, BoxColumn::Before), QStringLiteral("B26="));
        QCOMPARE(m_doc->text(58, BoxColumn::Category), QStringLiteral("License"));
        QCOMPARE(m_doc->text(59, BoxColumn::Category), QStringLiteral("Bug Tracker"));
        QVERIFY(!m_doc->status().modified());
        QVERIFY(!m_doc->status().unsaved());
        QVERIFY(m_doc->status().hasWork());
    }

    // A form cut off after 40 rows, opened after a full one, leaves the lines it lacks as a new
    // form has them, each announced to the boxes, exactly as the command line reads the file.
    void aShortFormLeavesNoLineOfTheFormBefore() {
        const QString full = m_dir->filePath(QStringLiteral("full.frm"));
        const QString shortForm = m_dir->filePath(QStringLiteral("short.frm"));
        QVERIFY(putFile(full, formBytes(factRows())));
        QVERIFY(putFile(shortForm, formBytes(factRows().mid(0, 40))));
        m_doc->open(full);
        QCOMPARE(m_doc->text(52, BoxColumn::Text), QStringLiteral("fact52"));
        QSignalSpy changed(m_doc.get(), &FormDocument::textChanged);
        m_doc->open(shortForm);
        QCOMPARE(m_doc->heldRows(), 40);
        FormDocument fresh;
        fresh.start();
        fresh.open(shortForm);
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
            for (BoxColumn column : {BoxColumn::Before, BoxColumn::Text, BoxColumn::After}) {
                QCOMPARE(m_doc->text(key, column), fresh.text(key, column));
                if (key > 40)
                    QCOMPARE(m_doc->text(key, column),
                             FieldCatalogue::defaultText(key, column));
            }
        }
        QVERIFY(changed.contains(QVariantList{52, QVariant::fromValue(BoxColumn::Text)}));
        QCOMPARE(m_doc->facts().text(52), fresh.facts().text(52));
    }

    // A form file cut short inside a text is refused whole; the form stays as it was.
    void aCutOffFormChangesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = formBytes(factRows());
        QTest::newRow("inside the last text") << whole.left(whole.size() - 3);
        QTest::newRow("inside a middle row") << whole.left(whole.indexOf("fact40") + 3);
        QTest::newRow("inside a Description") << formBytes({QStringLiteral("1|L|B=|x|;")}) +
                                                     "\"52\",\"L\",\"B=\",\"first\r\nsecond";
    }
    void aCutOffFormChangesNothing() {
        QFETCH(QByteArray, bytes);
        const QString form = m_dir->filePath(QStringLiteral("cut.frm"));
        QVERIFY(putFile(form, bytes));
        m_doc->setText(1, BoxColumn::Text, QStringLiteral("typed"));
        const QByteArray gridBefore = FormFile::write(m_doc->grid());
        try {
            m_doc->open(form);
            QFAIL("a cut-off form must be refused");
        } catch (const FormFileError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("cut off")), qPrintable(e.message()));
            QVERIFY(e.message().contains(form));
        }
        QCOMPARE(m_doc->text(1, BoxColumn::Text), QStringLiteral("typed"));
        QCOMPARE(FormFile::write(m_doc->grid()), gridBefore);
        QVERIFY(m_doc->fileName().isEmpty());
        try {
            m_doc->applyLayout(form);
            QFAIL("a cut-off layout must be refused");
        } catch (const FormFileError &) {
        }
        QCOMPARE(FormFile::write(m_doc->grid()), gridBefore);
    }

    // With the facts open, a layout of 12 rows puts its rows first; every other line follows in
    // key order with the wrappers it had, so that Save keeps every fact. The site text ends after
    // the layout's rows.
    void applyLayoutThenSaveKeepsEveryFact() {
        const QString facts = m_dir->filePath(QStringLiteral("facts.frm"));
        QVERIFY(putFile(facts, formBytes(factRows())));
        m_doc->open(facts);
        QStringList layoutRows;
        for (int key : {25, 26, 28, 35, 37, 1, 2, 3, 4, 5, 6, 7})
            layoutRows << QStringLiteral("%1|Site%1|S%1: |x|\\").arg(key);
        const QString layout = m_dir->filePath(QStringLiteral("site.frm"));
        QVERIFY(putFile(layout, formBytes(layoutRows)));

        m_doc->applyLayout(layout);
        QVERIFY(m_doc->status().modified());
        QVERIFY(m_doc->status().unsaved());
        QCOMPARE(m_doc->grid().rowCount(), 82);
        const QStringList order = keys(*m_doc);
        QCOMPARE(order.mid(0, 12).join(QLatin1Char(',')),
                 QStringLiteral("25,26,28,35,37,1,2,3,4,5,6,7"));
        QCOMPARE(order.at(12), QStringLiteral("8"));
        QCOMPARE(order.last(), QStringLiteral("81"));
        QCOMPARE(m_doc->text(26, BoxColumn::Before), QStringLiteral("S26: "));
        QCOMPARE(m_doc->text(40, BoxColumn::Before), QStringLiteral("B40="));
        QCOMPARE(m_doc->grid().cell(GridColumn::Text, 13), QStringLiteral("fact8"));
        QCOMPARE(m_doc->grid().cell(GridColumn::Before, 13), QStringLiteral("B8="));

        m_doc->bringGridUpToDate();
        const QStringList site = previewText(*m_doc).split(QLatin1Char('\n'));
        QCOMPARE(site.size(), 12);
        QCOMPARE(site.first(), QStringLiteral("S25: fact25\\"));

        m_doc->save(facts);
        FormDocument reopened;
        reopened.start();
        reopened.open(facts);
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
            QCOMPARE(reopened.text(key, BoxColumn::Text), QStringLiteral("fact%1").arg(key));
    }

    // A layout shown leaves the facts form alone: saved in place it keeps its own order, labels,
    // wrappers and settings byte for byte, with only the texts typed meanwhile changed (also a
    // wrapper typed while the layout is shown belongs to the layout), and no settings file is
    // made for it.
    void aLayoutShownLeavesTheFormsOwnFile() {
        QStringList rows = factRows();
        rows.swapItemsAt(0, 40); // an order of the form's own
        const QString facts = m_dir->filePath(QStringLiteral("facts.frm"));
        QVERIFY(putFile(facts, formBytes(rows)));
        const QString layout = siteLayout();
        m_doc->open(facts);
        QVERIFY(m_doc->siteSettings().isEmpty());

        m_doc->applyLayout(layout);
        QCOMPARE(m_doc->appliedLayout(), QFileInfo(layout).absoluteFilePath());
        QCOMPARE(m_doc->siteSettings().lines, 3);
        m_doc->save(facts);
        QCOMPARE(readBack(facts), formBytes(rows));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("facts.site"))));
        QVERIFY(!m_doc->status().unsaved());
        QCOMPARE(m_doc->appliedLayout(), QFileInfo(layout).absoluteFilePath());

        m_doc->setText(26, BoxColumn::Text, QStringLiteral("2.0"));
        m_doc->setText(26, BoxColumn::Before, QStringLiteral("typed wrapper: "));
        m_doc->save(facts);
        rows[25] = QStringLiteral("26|L26|B26=|2.0|;");
        QCOMPARE(readBack(facts), formBytes(rows));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("facts.site"))));
        // The layout is still shown, with the wrapper typed.
        QCOMPARE(m_doc->text(26, BoxColumn::Before), QStringLiteral("typed wrapper: "));
        QCOMPARE(keys(*m_doc).mid(0, 3).join(QLatin1Char(',')), QStringLiteral("26,1,25"));

        // The autosave keeps the form's own order too.
        const QString last = m_dir->filePath(QStringLiteral("LastFile.frm"));
        m_doc->setText(1, BoxColumn::Text, QStringLiteral("Acme"));
        m_doc->saveLast(last);
        rows[40] = QStringLiteral("1|L1|B1=|Acme|;");
        QCOMPARE(readBack(last), formBytes(rows));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("LastFile.site"))));
    }

    // A form with settings of its own keeps them, whatever the layout shown has.
    void aLayoutShownLeavesTheFormsOwnSettings() {
        const QString facts = m_dir->filePath(QStringLiteral("facts.frm"));
        QVERIFY(putFile(facts, formBytes(factRows())));
        QVERIFY(putFile(m_dir->filePath(QStringLiteral("facts.site")), "escape=json\n"));
        m_doc->open(facts);
        const SiteSettings own = m_doc->siteSettings();
        m_doc->applyLayout(siteLayout());
        QVERIFY(m_doc->siteSettings() != own);
        m_doc->save(facts);
        QCOMPARE(SiteSettingsFile::load(m_dir->filePath(QStringLiteral("facts.site"))).settings,
                 own);
    }

    // Saved under another name, the layout shown is written (order, wrappers, settings) and is
    // the layout shown from then on; the facts form stays open, its changes still unsaved.
    void aLayoutShownSavedUnderANewName() {
        const QString facts = m_dir->filePath(QStringLiteral("facts.frm"));
        QVERIFY(putFile(facts, formBytes(factRows())));
        m_doc->open(facts);
        m_doc->applyLayout(siteLayout());
        m_doc->setText(26, BoxColumn::Text, QStringLiteral("2.0"));
        m_doc->setText(1, BoxColumn::Before, QStringLiteral("Maker: "));
        const QString changed = m_dir->filePath(QStringLiteral("changed.frm"));
        m_doc->save(changed);
        QCOMPARE(m_doc->fileName(), QFileInfo(facts).absoluteFilePath());
        QCOMPARE(m_doc->appliedLayout(), QFileInfo(changed).absoluteFilePath());
        QVERIFY(m_doc->status().unsaved());
        QCOMPARE(SiteSettingsFile::load(m_dir->filePath(QStringLiteral("changed.site")))
                     .settings.lines,
                 3);
        const CellStore written = FormFile::readForm(changed);
        QCOMPARE(written.cell(GridColumn::Key, 2), QStringLiteral("1"));
        QCOMPARE(written.cell(GridColumn::Before, 2), QStringLiteral("Maker: "));
        QCOMPARE(written.cell(GridColumn::Text, 1), QStringLiteral("2.0"));
        // The facts form itself is as it was.
        QCOMPARE(readBack(facts), formBytes(factRows()));
    }

    // What counts as a change of the layout shown: its order, wrappers and settings, not the
    // facts; a change undone is none, and saving the layout takes it in.
    void aLayoutsOwnChangesAreKnown_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("a text") << "text" << false;
        QTest::newRow("a category") << "category" << false;
        QTest::newRow("a before text") << "before" << true;
        QTest::newRow("an after text") << "after" << true;
        QTest::newRow("a before text changed back") << "before back" << false;
        QTest::newRow("a row moved") << "move" << true;
        QTest::newRow("its settings") << "settings" << true;
    }
    void aLayoutsOwnChangesAreKnown() {
        QFETCH(QString, change);
        QFETCH(bool, unsaved);
        const QString facts = m_dir->filePath(QStringLiteral("facts.frm"));
        QVERIFY(putFile(facts, formBytes(factRows())));
        m_doc->open(facts);
        QVERIFY(!m_doc->layoutUnsaved());
        m_doc->applyLayout(siteLayout());
        QVERIFY(!m_doc->layoutUnsaved());
        if (change == QLatin1String("text"))
            m_doc->setText(26, BoxColumn::Text, QStringLiteral("2.0"));
        else if (change == QLatin1String("category"))
            m_doc->setText(60, BoxColumn::Category, QStringLiteral("License"));
        else if (change.startsWith(QLatin1String("before")))
            m_doc->setText(26, BoxColumn::Before, QStringLiteral("Version: "));
        else if (change == QLatin1String("after"))
            m_doc->setText(1, BoxColumn::After, QStringLiteral(";"));
        else if (change == QLatin1String("move"))
            QVERIFY(m_doc->lineOrder().moveGridRow(1, 3));
        else
            m_doc->setSiteSettings(SiteSettings());
        if (change == QLatin1String("before back"))
            m_doc->setText(26, BoxColumn::Before, QStringLiteral("V: "));
        QCOMPARE(m_doc->layoutUnsaved(), unsaved);
        m_doc->saveLayout();
        QVERIFY(!m_doc->layoutUnsaved());
        QCOMPARE(m_doc->appliedLayout(), QFileInfo(siteLayoutFile()).absoluteFilePath());
        if (change == QLatin1String("before"))
            QCOMPARE(FormFile::readForm(siteLayoutFile()).cell(GridColumn::Before, 1),
                     QStringLiteral("Version: "));
        m_doc->showOwnOrder();
        QVERIFY(!m_doc->layoutUnsaved());
    }

    // A new form that shows a layout, saved under the layout's own name, writes the layout
    // there, not the new form over it.
    void aNewFormSavesTheLayoutUnderItsOwnName() {
        m_doc->newForm();
        m_doc->setText(26, BoxColumn::Text, QStringLiteral("2.0"));
        m_doc->applyLayout(siteLayout());
        m_doc->setText(26, BoxColumn::Before, QStringLiteral("Version: "));
        m_doc->save(siteLayoutFile());
        QVERIFY(m_doc->fileName().isEmpty());
        const CellStore written = FormFile::readForm(siteLayoutFile());
        QCOMPARE(written.cell(GridColumn::Key, 1), QStringLiteral("26"));
        QCOMPARE(written.cell(GridColumn::Before, 1), QStringLiteral("Version: "));
        QCOMPARE(written.cell(GridColumn::Key, 2), QStringLiteral("1"));
        QVERIFY(!m_doc->layoutUnsaved());
    }

    // Back to the form's own order: its rows, wrappers and settings, with the texts as typed.
    void showOwnOrderBringsBackTheForm() {
        const QString facts = m_dir->filePath(QStringLiteral("facts.frm"));
        QVERIFY(putFile(facts, formBytes(factRows())));
        m_doc->open(facts);
        const QByteArray own = FormFile::write(m_doc->grid());
        m_doc->applyLayout(siteLayout());
        // A second layout over the first: back still leads to the form's own order.
        m_doc->applyLayout(siteLayout(QStringLiteral("other")));
        QCOMPARE(m_doc->text(40, BoxColumn::Before), QStringLiteral("B40="));
        m_doc->setText(26, BoxColumn::Text, QStringLiteral("2.0"));
        m_doc->setText(60, BoxColumn::Category, QStringLiteral("License"));
        QSignalSpy changed(m_doc.get(), &FormDocument::textChanged);

        m_doc->showOwnOrder();
        QVERIFY(m_doc->appliedLayout().isEmpty());
        QVERIFY(m_doc->siteSettings().isEmpty());
        QCOMPARE(keys(*m_doc), keys(FormFile::readForm(facts)));
        QCOMPARE(m_doc->text(26, BoxColumn::Before), QStringLiteral("B26="));
        QCOMPARE(m_doc->text(26, BoxColumn::Text), QStringLiteral("2.0"));
        QCOMPARE(m_doc->text(60, BoxColumn::Category), QStringLiteral("License"));
        QVERIFY(changed.count() > 0);
        QByteArray expected = own;
        expected.replace("\"fact26\"", "\"2.0\"");
        QCOMPARE(FormFile::write(m_doc->grid()), expected);
        // Nothing more to go back to.
        m_doc->showOwnOrder();
        QCOMPARE(FormFile::write(m_doc->grid()), expected);
    }

    void theCaptionNamesTheFormAndTheLayout_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("caption");
        const QString start = QStringLiteral("Velmora v1.0       by Zorvel Group");
        QTest::newRow("start") << QString() << start;
        QTest::newRow("new") << QStringLiteral("new")
                             << QStringLiteral("Velmora by Zorvel Group  - NEW -");
        QTest::newRow("opened") << QStringLiteral("open") << start + QStringLiteral("  - facts.frm");
        QTest::newRow("new, then opened")
            << QStringLiteral("new open") << start + QStringLiteral("  - facts.frm");
        QTest::newRow("layout shown")
            << QStringLiteral("open layout") << start + QStringLiteral("  - facts.frm  (layout site.frm)");
        QTest::newRow("own order again")
            << QStringLiteral("open layout own") << start + QStringLiteral("  - facts.frm");
        QTest::newRow("new, layout shown")
            << QStringLiteral("new layout")
            << QStringLiteral("Velmora by Zorvel Group  (layout site.frm)  - NEW -");
        QTest::newRow("new, saved")
            << QStringLiteral("new save") << start + QStringLiteral("  - saved.frm");
    }
    void theCaptionNamesTheFormAndTheLayout() {
        QFETCH(QString, steps);
        QFETCH(QString, caption);
        const QString facts = m_dir->filePath(QStringLiteral("facts.frm"));
        QVERIFY(putFile(facts, formBytes(factRows())));
        QSignalSpy shown(m_doc.get(), &FormDocument::shownChanged);
        for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("new"))
                m_doc->newForm();
            else if (step == QLatin1String("open"))
                m_doc->open(facts);
            else if (step == QLatin1String("layout"))
                m_doc->applyLayout(siteLayout());
            else if (step == QLatin1String("own"))
                m_doc->showOwnOrder();
            else if (step == QLatin1String("save"))
                m_doc->save(m_dir->filePath(QStringLiteral("saved.frm")));
        }
        QCOMPARE(m_doc->caption(QStringLiteral("by Zorvel Group")), caption);
        QCOMPARE(shown.count(), int(steps.split(QLatin1Char(' '), Qt::SkipEmptyParts).size()));
    }

    // A form cut at a line end opens all the same and says how many lines it holds.
    void aShortFormTellsHowManyLinesItHolds() {
        const QString cut = m_dir->filePath(QStringLiteral("cut.frm"));
        QVERIFY(putFile(cut, formBytes(factRows().mid(0, 39))));
        m_doc->open(cut);
        QCOMPARE(m_doc->heldRows(), 39);
        QCOMPARE(m_doc->text(39, BoxColumn::Text), QStringLiteral("fact39"));
        QCOMPARE(FormFile::shortFormWarning(QStringLiteral("cut.frm"), m_doc->grid().rowCount()),
                 QStringLiteral("cut.frm holds 39 of the 81 lines."));
        const QString whole = m_dir->filePath(QStringLiteral("whole.frm"));
        QVERIFY(putFile(whole, formBytes(factRows())));
        m_doc->open(whole);
        QCOMPARE(m_doc->heldRows(), 81);
        QCOMPARE(FormFile::shortFormWarning(QStringLiteral("whole.frm"), m_doc->grid().rowCount()),
                 QString());
    }

    // The autosave keeps the categories and the name of the open form beside LastFile.frm.
    void theAutosaveBringsBackCategoriesAndTheFileName() {
        const QString form = m_dir->filePath(QStringLiteral("facts.frm"));
        QVERIFY(putFile(form, formBytes(factRows())));
        m_doc->open(form);
        m_doc->setText(58, BoxColumn::Category, QStringLiteral("License"));
        m_doc->setText(81, BoxColumn::Category, QStringLiteral("Last"));
        const QString last = m_dir->filePath(QStringLiteral("LastFile.frm"));
        m_doc->saveLast(last);
        QCOMPARE(CategoryFile::load(m_dir->filePath(QStringLiteral("LastFile.col"))).value(0),
                 QStringLiteral("License"));

        FormDocument next;
        next.start();
        next.openLast(last);
        QCOMPARE(next.text(58, BoxColumn::Category), QStringLiteral("License"));
        QCOMPARE(next.text(81, BoxColumn::Category), QStringLiteral("Last"));
        QCOMPARE(next.text(26, BoxColumn::Text), QStringLiteral("fact26"));
        QCOMPARE(next.fileName(), QFileInfo(form).absoluteFilePath());
        QVERIFY(!next.status().unsaved());

        // A new form has no file: the next autosave says so.
        next.newForm();
        next.saveLast(last);
        FormDocument third;
        third.start();
        third.openLast(last);
        QVERIFY(third.fileName().isEmpty());
    }

    // Until this run has work, the autosave leaves the last run's files alone.
    void theAutosaveWaitsForWork() {
        const QString last = m_dir->filePath(QStringLiteral("LastFile.frm"));
        QVERIFY(putFile(last, "kept"));
        m_doc->saveLast(last);
        QCOMPARE(readBack(last), QByteArray("kept"));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("LastFile.col"))));
    }

    void setLinesByNameOrNumber() {
        m_doc->setLines({{QStringLiteral("AppVersion"), QStringLiteral("2.0")},
                         {QStringLiteral("35"), QStringLiteral("2026-12-16")}});
        QCOMPARE(m_doc->text(26, BoxColumn::Text), QStringLiteral("2.0"));
        QCOMPARE(m_doc->text(35, BoxColumn::Text), QStringLiteral("2026-12-16"));
        try {
            m_doc->setLines({{QStringLiteral("AppVersion"), QStringLiteral("3.0")},
                             {QStringLiteral("Nope"), QStringLiteral("x")}});
            QFAIL("an unknown name must be refused");
        } catch (const UnknownLineError &e) {
            QVERIFY(e.message().contains(QStringLiteral("Nope")));
        }
        QCOMPARE(m_doc->text(26, BoxColumn::Text), QStringLiteral("2.0"));
    }

    // A fact of the catalogue that no line holds names the first free line of pages "Another",
    // labelled in the grid as the import labels it; the next time its name finds that line. With
    // every line taken nothing changes.
    void setLinesNamesALineForAFact() {
        const LineNames::Catalogue catalogue = {{{QStringLiteral("City_Town")}, 0},
                                                {{QStringLiteral("Program_Version")}, 26}};
        m_doc->setText(58, BoxColumn::Text, QStringLiteral("typed"));
        m_doc->setText(59, BoxColumn::Category, QStringLiteral("Forum"));
        m_doc->setLines({{QStringLiteral("city town"), QStringLiteral("Bath")},
                         {QStringLiteral("Program_Version"), QStringLiteral("2.0")},
                         {QStringLiteral("forum"), QStringLiteral("https://f.example")}},
                        catalogue);
        QCOMPARE(m_doc->text(60, BoxColumn::Category), QStringLiteral("City_Town"));
        QCOMPARE(m_doc->text(60, BoxColumn::Before), QStringLiteral("City_Town="));
        QCOMPARE(m_doc->text(60, BoxColumn::Text), QStringLiteral("Bath"));
        QCOMPARE(m_doc->grid().cell(GridColumn::Label, 60), QStringLiteral("City_Town"));
        QCOMPARE(m_doc->text(26, BoxColumn::Text), QStringLiteral("2.0"));
        QCOMPARE(m_doc->text(59, BoxColumn::Text), QStringLiteral("https://f.example"));
        QCOMPARE(m_doc->grid().cell(GridColumn::Label, 59), QStringLiteral("???")); // as typed

        m_doc->setLines({{QStringLiteral("CITY_TOWN"), QStringLiteral("Bristol")}}, catalogue);
        QCOMPARE(m_doc->text(60, BoxColumn::Text), QStringLiteral("Bristol"));
        QCOMPARE(m_doc->text(61, BoxColumn::Category), QStringLiteral("???"));

        for (int key = 61; key <= 81; ++key)
            m_doc->setText(key, BoxColumn::Text, QStringLiteral("full"));
        const LineTexts before = m_doc->texts();
        QVERIFY_THROWS_EXCEPTION(
            NoFreeLineError,
            m_doc->setLines({{QStringLiteral("AppVersion"), QStringLiteral("3.0")},
                             {QStringLiteral("Elsewhere"), QStringLiteral("x")}},
                            {{{QStringLiteral("Elsewhere")}, 0}}));
        QVERIFY(m_doc->texts() == before);
    }

    // Save writes NAME.site while the form has settings, and removes it once all of them are
    // taken away; a form that never had any makes none.
    void saveRemovesTheSiteFileOnceItsSettingsAreGone() {
        const QString form = m_dir->filePath(QStringLiteral("tool.frm"));
        const QString site = m_dir->filePath(QStringLiteral("tool.site"));
        m_doc->save(form);
        QVERIFY(!QFileInfo::exists(site));
        SiteSettings settings;
        settings.lines = 2;
        m_doc->setSiteSettings(settings);
        m_doc->save(form);
        QCOMPARE(readBack(site), QByteArray("lines=2\n"));
        m_doc->setSiteSettings(SiteSettings());
        m_doc->save(form);
        QVERIFY(!QFileInfo::exists(site));
    }

    // A line the transfers' walk does not reach (its row after an empty key) is refused by
    // name of its row, before anything changes.
    void setLinesRefusesALineTheWalkDoesNotReach() {
        const QString form = m_dir->filePath(QStringLiteral("gap.frm"));
        QVERIFY(putFile(form, formBytes({QStringLiteral("25|L|B25=|Tool|;"), QString(),
                                         QStringLiteral("26|L|B26=|1.0|;")})));
        m_doc->open(form);
        try {
            m_doc->setLines({{QStringLiteral("25"), QStringLiteral("Other")},
                             {QStringLiteral("AppVersion"), QStringLiteral("2.0")}});
            QFAIL("a line after the empty key must be refused");
        } catch (const UnreachedLineError &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("gap.frm holds line 26 in row 3 of its Line Order, after the "
                                    "empty key of row 2 where the Line Order ends, so the line "
                                    "cannot be kept there; nothing is changed"));
        }
        QCOMPARE(m_doc->text(25, BoxColumn::Text), QStringLiteral("Tool"));
        QVERIFY(!m_doc->status().modified());
    }

    // A layout with settings gives one text whichever way it is made: Apply Layout and the
    // export, Export for All Sites, and the site text the command line writes. Written out by
    // hand: three lines, the facts escaped for JSON, the Description's break as a blank.
    void aSiteWithSettingsGivesOneTextEveryWay() {
        const QString facts = m_dir->filePath(QStringLiteral("facts.frm"));
        QVERIFY(putFile(facts, formBytes({QStringLiteral("1|L|B1=|Acme \"Tools\"|;"),
                                          QStringLiteral("25|L|B25=|Tool|;"),
                                          QStringLiteral("52|L|B52=|One.\r\nTwo.|;")})));
        const QString layout = m_dir->filePath(QStringLiteral("json.frm"));
        QVERIFY(putFile(layout, formBytes({QStringLiteral("1|L|  \"company\": \"|x|\","),
                                           QStringLiteral("52|L|  \"about\": \"|x|\","),
                                           QStringLiteral("25|L|  \"name\": \"|x|\""),
                                           QStringLiteral("26|L|  \"version\": \"|x|\"")})));
        QVERIFY(putFile(m_dir->filePath(QStringLiteral("json.site")),
                        "escape=json\nbreaks=space\nlines=3\nmaxlength.25=2\n"));
        const QByteArray expected = "  \"company\": \"Acme \\\"Tools\\\"\",\r\n"
                                    "  \"about\": \"One. Two.\",\r\n"
                                    "  \"name\": \"Tool\"\r\n";

        m_doc->open(facts);
        m_doc->applyLayout(layout);
        m_doc->bringGridUpToDate();
        QCOMPARE(Preview::exportBytes(previewText(*m_doc)), expected);

        FormDocument opened;
        opened.start();
        opened.open(facts);
        const QString folder = m_dir->filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        SitesExport sites({layout}, folder, opened.facts());
        sites.writeAll();
        QCOMPARE(readBack(folder + QStringLiteral("/json.txt")), expected);
        QCOMPARE(sites.sites().value(0).checks,
                 QStringList({QStringLiteral("line 25 (Name): 4 characters, at most 2.")}));

        const SiteText::Made made = SiteText::forLayout(FormFile::readForm(layout), opened.facts(),
                                                        SiteSettingsFile::load(
                                                            SiteSettingsFile::fileFor(layout))
                                                            .settings);
        QCOMPARE(Preview::exportBytes(made.text), expected);
    }

    void newFormEmptiesTheTextsAndForgetsTheFile() {
        const QString form = m_dir->filePath(QStringLiteral("facts.frm"));
        QVERIFY(putFile(form, formBytes(factRows())));
        m_doc->open(form);
        m_doc->newForm();
        QVERIFY(m_doc->fileName().isEmpty());
        QCOMPARE(m_doc->text(26, BoxColumn::Text), QString());
        QCOMPARE(m_doc->text(26, BoxColumn::Before), QString());
        QCOMPARE(m_doc->grid().cell(GridColumn::Key, 26), QStringLiteral("26"));
        QVERIFY(!m_doc->status().unsaved());
    }

    // What the form last read or wrote of its files against the disk: a save over the open
    // form's own name would write over a change made outside; another name, or the form's own
    // save, would not. Open Last File takes what the autosaved window had read.
    void changesOnDiskAreFoundBeforeASaveWritesOverThem() {
        const QString form = m_dir->filePath(QStringLiteral("facts.frm"));
        const QString categories = m_dir->filePath(QStringLiteral("facts.col"));
        QVERIFY(putFile(form, formBytes(factRows())));
        QVERIFY(putFile(categories, "Colour\r\n"));
        m_doc->open(form);
        QVERIFY(!m_doc->diskChange().any());
        QVERIFY(!m_doc->savingOverwritesChange(form));
        QVERIFY(putFile(categories, "Shade\r\n"));
        QCOMPARE(m_doc->diskChange().categories, FileStamp::Change::Changed);
        QCOMPARE(m_doc->diskChange().form, FileStamp::Change::None);
        QVERIFY(m_doc->savingOverwritesChange(form));
        QVERIFY(!m_doc->savingOverwritesChange(m_dir->filePath(QStringLiteral("other.frm"))));
        m_doc->save(form);
        QVERIFY(!m_doc->diskChange().any());
        QVERIFY(QFile::remove(form));
        QCOMPARE(m_doc->diskChange().form, FileStamp::Change::Removed);
        // Nothing on disk is lost by writing it again.
        QVERIFY(!m_doc->savingOverwritesChange(form));
        m_doc->save(form);
        // A change made between the autosave and the next run's Open Last File is still found.
        const QString last = m_dir->filePath(QStringLiteral("LastFile.frm"));
        m_doc->saveLast(last);
        QVERIFY(putFile(form, formBytes(factRows().mid(0, 10))));
        FormDocument next;
        next.start();
        next.openLast(last);
        QCOMPARE(next.fileName(), form);
        QCOMPARE(next.diskChange().form, FileStamp::Change::Changed);
        QCOMPARE(next.diskChange().categories, FileStamp::Change::None);
        QVERIFY(next.savingOverwritesChange(form));
        // An autosave that keeps no stamps takes the form as it stands.
        QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("LastFile.stamps"))));
        next.openLast(last);
        QVERIFY(!next.diskChange().any());
        next.newForm();
        QVERIFY(!next.savingOverwritesChange(form));
    }

    // A change on disk is told once for each state of the files: read again when nothing is
    // unsaved, asked about when something is, and a removed form said as such.
    void aChangeOnDiskIsToldOnce() {
        using News = FormDocument::DiskNews;
        const QString form = m_dir->filePath(QStringLiteral("facts.frm"));
        QVERIFY(putFile(form, formBytes(factRows())));
        m_doc->open(form);
        QCOMPARE(m_doc->diskNews(), News::None);
        QVERIFY(putFile(form, formBytes(factRows().mid(0, 10))));
        QCOMPARE(m_doc->diskNews(), News::ReadAgain);
        QCOMPARE(m_doc->diskNews(), News::None);
        m_doc->setText(1, BoxColumn::Text, QStringLiteral("typed"));
        QVERIFY(putFile(form, formBytes(factRows().mid(0, 20))));
        QCOMPARE(m_doc->diskNews(), News::Ask);
        QCOMPARE(m_doc->diskNews(), News::None);
        QVERIFY(QFile::remove(form));
        QCOMPARE(m_doc->diskNews(), News::Removed);
        // Reading or writing the files starts over.
        m_doc->save(form);
        QCOMPARE(m_doc->diskNews(), News::None);
    }

private:
    // A site's layout of three rows (26, 1, 25) with its wrappers, its labels and its settings;
    // an empty name, which opens no layout, when the files could not be written.
    QString siteLayout(const QString &name = QStringLiteral("site")) {
        const QString layout = m_dir->filePath(name + QStringLiteral(".frm"));
        const bool written =
            putFile(layout, formBytes({QStringLiteral("26|Version|V: |x|!"),
                                       QStringLiteral("1|Maker|M: |x|!"),
                                       QStringLiteral("25|Name|N: |x|!")})) &&
            putFile(m_dir->filePath(name + QStringLiteral(".site")), "lines=3\nmaxlength.25=40\n");
        return written ? layout : QString();
    }

    QString siteLayoutFile() const { return m_dir->filePath(QStringLiteral("site.frm")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FormDocument> m_doc;
};

QTEST_GUILESS_MAIN(TestFormDocument)
#include "tst_document_formdocument.moc"
