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

using namespace velmora;
using velmora::testing::formBytes;

namespace {

QByteArray fileBytes(const QString &fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool putFile(const QString &fileName, const QByteArray &bytes) {
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every line as "key|Lkey|Bkey=|factkey|;".
QStringList factRows() {
    QStringList rows;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        rows << QStringLiteral("%1|L%1|B%1=|fact%1|;").arg(key);
    return rows;
}

// The keys of the grid's rows 1 and up.
QStringList keys(const FormDocument &doc) {
    QStringList result;
    for (int row = 1; row < doc.grid().rowCount(); ++row)
        result << doc.grid().cell(GridColumn::Key, row);
    return result;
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
        QCOMPARE(m_doc->previewText().split(QLatin1Char('\n')).at(80), QStringLiteral("b81t81a81"));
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
        const QStringList site = m_doc->previewText().split(QLatin1Char('\n'));
        QCOMPARE(site.size(), 12);
        QCOMPARE(site.first(), QStringLiteral("S25: fact25\\"));

        m_doc->save(facts);
        FormDocument reopened;
        reopened.start();
        reopened.open(facts);
        for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
            QCOMPARE(reopened.text(key, BoxColumn::Text), QStringLiteral("fact%1").arg(key));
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
        QCOMPARE(fileBytes(last), QByteArray("kept"));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("LastFile.col"))));
    }

    // A new release sets the version, the date and the size in the unit the size line uses, as
    // typing would, and names the lines that still hold the version before.
    void newReleaseSetsItsLinesAndNamesTheOldVersion() {
        m_doc->setText(26, BoxColumn::Text, QStringLiteral("1.0"));
        m_doc->setText(28, BoxColumn::Text, QStringLiteral("3 bytes"));
        m_doc->setText(37, BoxColumn::Text, QStringLiteral("https://acme.example/tool-1.0.zip"));
        m_doc->setText(38, BoxColumn::Text, QStringLiteral("https://acme.example/tool-{{26}}.zip"));
        const QString installer = m_dir->filePath(QStringLiteral("tool-1.1.zip"));
        QVERIFY(putFile(installer, QByteArray(2048, 'x')));
        QSignalSpy changed(m_doc.get(), &FormDocument::textChanged);
        const QList<int> old =
            m_doc->newRelease(QStringLiteral("1.1"), QStringLiteral("2026-12-16"), installer);
        QCOMPARE(m_doc->text(26, BoxColumn::Text), QStringLiteral("1.1"));
        QCOMPARE(m_doc->text(35, BoxColumn::Text), QStringLiteral("2026-12-16"));
        QCOMPARE(m_doc->text(28, BoxColumn::Text), QStringLiteral("2048 bytes"));
        QCOMPARE(changed.count(), 3);
        QCOMPARE(old, QList<int>({37}));
        QVERIFY(m_doc->status().unsaved());
        // The address that names the version by placeholder follows it.
        m_doc->fieldsToGrid();
        QVERIFY(m_doc->previewText().contains(QStringLiteral("tool-1.1.zip")));

        // A missing installer changes nothing.
        QVERIFY_THROWS_EXCEPTION(FileOpenError,
                                 m_doc->newRelease(QStringLiteral("1.2"), QString(),
                                                   m_dir->filePath(QStringLiteral("nope.zip"))));
        QCOMPARE(m_doc->text(26, BoxColumn::Text), QStringLiteral("1.1"));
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
        QCOMPARE(Preview::exportBytes(m_doc->previewText()), expected);

        FormDocument opened;
        opened.start();
        opened.open(facts);
        const QString folder = m_dir->filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        SitesExport sites({layout}, folder, opened.facts());
        sites.writeAll();
        QCOMPARE(fileBytes(folder + QStringLiteral("/json.txt")), expected);
        QCOMPARE(sites.sites().value(0).checks,
                 QStringList({QStringLiteral("line 25 (Name): 4 characters, at most 2.")}));

        const SiteText::Made made = SiteText::siteText(FormFile::readForm(layout), opened.facts(),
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

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FormDocument> m_doc;
};

QTEST_GUILESS_MAIN(TestFormDocument)
#include "tst_document_formdocument.moc"
