// Export for All Sites as the window drives it: the question before replacing files, file by file
// with a stop between files, one failure not stopping the others, and the closing summary.
#include "model/CellStore.h"
#include "model/LineOrder.h"
#include "model/SiteText.h"
#include "storage/FormFile.h"
#include "storage/SitesExport.h"
#include "tests/PreviewTexts.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using velmora::testing::putFile;
using velmora::testing::readBack;

namespace {

// A layout of the 81 lines in reverse order, wrapped in its own before text.
QByteArray layoutBytes(const QString &before) {
    // Row 0 is the header and rows 1 to 81 hold the lines. The before text names the layout, so a
    // test can tell from an exported line which layout made it.
    CellStore form;
    form.setColumnCount(GridColumn::Count);
    form.setRowCount(LineOrder::GridRows);
    form.setCell(GridColumn::Key, 0, QStringLiteral("Nr."));
    for (int row = 1; row <= FieldCatalogue::LineCount; ++row) {
        // Row 1 gets key 81 and row 81 gets key 1. An export that followed the key order instead
        // of the layout's would start with the wrong fact.
        form.setCell(GridColumn::Key, row, QString::number(82 - row));
        form.setCell(GridColumn::Before, row, before);
        form.setCell(GridColumn::After, row, QStringLiteral(";"));
    }
    return FormFile::write(form);
}

// Each fact names its own key, so "fact 81" in an output can have come from key 81 alone.
Facts someFacts() {
    Facts facts = Facts::defaults();
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        facts.setText(key, QStringLiteral("fact %1").arg(key));
    return facts;
}

} // namespace

class TestSitesExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void targetFileFor_data();
    void targetFileFor();
    void existingTargetsAreCountedOnce();
    void stoppedBetweenFiles();
    void failuresDoNotStopTheOthers();
    void aLayoutIsNeverWrittenOver();
    void writeAllWritesWhatWriteNextWrites();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSitesExport::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("out")));
    // The before text is the layout's name and "=", so a.frm exports lines such as "a=fact 81;".
    for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        QVERIFY(putFile(path(name + QStringLiteral(".frm")), layoutBytes(name + QLatin1Char('='))));
}

void TestSitesExport::targetFileFor_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a form file") << "forms/Shareware.frm"
                                 << "out/Shareware.txt";
    QTest::newRow("only the last suffix goes") << "site.v2.frm"
                                               << "out/site.v2.txt";
    QTest::newRow("no suffix") << "/x/README"
                               << "out/README.txt";
    // The dot at the start is not taken as the beginning of a suffix: the whole name stays and
    // .txt is added, so the target does not become a bare ".txt".
    QTest::newRow("nothing before the suffix") << ".frm"
                                               << "out/.frm.txt";
}

void TestSitesExport::targetFileFor() {
    QFETCH(QString, layout);
    QFETCH(QString, expected);
    QCOMPARE(SitesExport::targetFileFor(layout, QStringLiteral("out")), expected);
}

void TestSitesExport::existingTargetsAreCountedOnce() {
    QVERIFY(putFile(path(QStringLiteral("out/b.txt")), "old"));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("copy")));
    // The copy has the same base name as b.frm, so both layouts lead to out/b.txt.
    QVERIFY(QFile::copy(path(QStringLiteral("b.frm")), path(QStringLiteral("copy/b.frm"))));
    const SitesExport sites({path(QStringLiteral("a.frm")), path(QStringLiteral("b.frm")),
                             path(QStringLiteral("copy/b.frm"))},
                            path(QStringLiteral("out")), someFacts());
    // Two layouts want out/b.txt, yet it is listed once, so the question before replacing counts
    // files and not layouts. out/a.txt is left out because it does not exist yet.
    QCOMPARE(sites.existingTargets(), QStringList{path(QStringLiteral("out/b.txt"))});
    // Asking which targets exist must not touch them; the user may still say no.
    QCOMPARE(readBack(path(QStringLiteral("out/b.txt"))), QByteArray("old"));
}

// The window asks its progress dialog before each file; a stop leaves the files written so far.
void TestSitesExport::stoppedBetweenFiles() {
    const QStringList layouts{path(QStringLiteral("a.frm")), path(QStringLiteral("b.frm")),
                              path(QStringLiteral("c.frm"))};
    SitesExport sites(layouts, path(QStringLiteral("out")), someFacts());
    QList<QPair<int, int>> asked;
    // The callback gets the files done and the total before each file, and false stops the run.
    // With 0 done, 0 < 1 lets a.frm through; with 1 done, 1 < 1 is false and b.frm is not started.
    sites.writeAll([&](int done, int count) {
        asked.append({done, count});
        return done < 1;
    });
    // Two questions and no third: after the refusal the callback is not asked again.
    QCOMPARE(asked, (QList<QPair<int, int>>{{0, 3}, {1, 3}}));
    QCOMPARE(sites.doneCount(), 1);
    QVERIFY(!sites.atEnd());
    QCOMPARE(QDir(path(QStringLiteral("out"))).entryList(QDir::Files),
             QStringList{QStringLiteral("a.txt")});
    // The file must hold the same bytes as SiteText gives for the layout read on its own, so the
    // export adds and changes nothing on the way to disk.
    QCOMPARE(readBack(path(QStringLiteral("out/a.txt"))),
             SiteText::exportBytes(FormFile::readForm(layouts.at(0)), someFacts()));
    // Key 81 comes first because the layout lists it in its first row; lines end in CR LF.
    QVERIFY(readBack(path(QStringLiteral("out/a.txt"))).startsWith("a=fact 81;\r\na=fact 80;\r\n"));
    QCOMPARE(sites.writtenCount(), 1);
    QVERIFY(sites.failures().isEmpty());
    QCOMPARE(sites.summary(), QStringLiteral("1 file written.\n2 files not started."));

    // Going on later writes the rest.
    QVERIFY(sites.writeNext());
    QVERIFY(sites.writeNext());
    // b.frm and c.frm took the two calls above. With no site left, writeNext returns false and the
    // counts stay as they are.
    QVERIFY(!sites.writeNext());
    QCOMPARE(sites.summary(), QStringLiteral("3 files written."));
}

void TestSitesExport::failuresDoNotStopTheOthers() {
    QVERIFY(putFile(path(QStringLiteral("bad.frm")),
                    "\"Nr.\",\"\",\"\",\"\",\"\"\r\n\"x1\",\"\",\"\",\"\",\"\"\r\n"));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("out/c.txt"))); // a folder in the way
    SitesExport sites({path(QStringLiteral("missing.frm")), path(QStringLiteral("a.frm")),
                       path(QStringLiteral("bad.frm")), path(QStringLiteral("c.frm"))},
                      path(QStringLiteral("out")), someFacts());
    // Without a callback there is nothing to stop the run, so it goes through all four layouts.
    sites.writeAll();
    QVERIFY(sites.atEnd());
    QCOMPARE(sites.writtenCount(), 1);
    const QList<SitesExport::Site> failed = sites.failures();
    QCOMPARE(failed.size(), 3);
    // Failures keep the order of the layouts: missing.frm, bad.frm, c.frm. a.frm lies between the
    // first two and is written all the same.
    QCOMPARE(failed.at(0).error,
             QStringLiteral("Cannot open file ") + path(QStringLiteral("missing.frm")));
    QCOMPARE(failed.at(1).error, QStringLiteral("'%1', line 2: the key 'x1' is not a number")
                                     .arg(path(QStringLiteral("bad.frm"))));
    QCOMPARE(failed.at(2).error,
             QStringLiteral("Cannot create file ") + path(QStringLiteral("out/c.txt")));
    // Hidden files are listed too, so a temporary file left behind by a failed write would show.
    // The folder c.txt does not count, as QDir::Files leaves directories out.
    QCOMPARE(QDir(path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("a.txt")});
    // The one arg() call puts in all three texts in a single pass, so a % in a path would not be
    // taken for a placeholder.
    QCOMPARE(sites.summary(),
             QStringLiteral("1 file written.\nmissing.frm: %1.\nbad.frm: %2.\nc.frm: %3.")
                 .arg(failed.at(0).error, failed.at(1).error, failed.at(2).error));
}

// A form saved under a .txt name and picked as a layout, with the output in its own folder.
void TestSitesExport::aLayoutIsNeverWrittenOver() {
    const QByteArray layout = layoutBytes(QStringLiteral("t="));
    QVERIFY(putFile(path(QStringLiteral("site.txt")), layout));
    // "/out/.." is the layouts' own folder spelled another way. Comparing paths as plain text
    // would not see that the target of site.txt is site.txt itself.
    SitesExport sites({path(QStringLiteral("a.frm")), path(QStringLiteral("site.txt"))},
                      m_dir->path() + QStringLiteral("/out/.."), someFacts());
    // site.txt exists, but it is not offered for replacing, because the export refuses it whatever
    // the user answers.
    QVERIFY(sites.existingTargets().isEmpty());
    sites.writeAll();
    QCOMPARE(sites.writtenCount(), 1);
    QCOMPARE(sites.failures().size(), 1);
    QVERIFY(sites.failures().at(0).error.endsWith(
        QLatin1String(" is a layout of this export and is not written over")));
    // The refusal must come before the target is opened for writing; the layout is still whole,
    // byte for byte.
    QCOMPARE(readBack(path(QStringLiteral("site.txt"))), layout);
    QVERIFY(readBack(path(QStringLiteral("a.txt"))).startsWith("a=fact 81;"));
}

// Many sites in one batch come out as written one by one: each text, check, warning and error
// in its own place, also after a long row of refused sites.
void TestSitesExport::writeAllWritesWhatWriteNextWrites() {
    QStringList layouts;
    for (int i = 0; i < 150; ++i) {
        const QString name = path(QStringLiteral("s%1.frm").arg(i));
        QVERIFY(putFile(name, layoutBytes(QStringLiteral("s%1=").arg(i))));
        // The multiples of 7 from 0 to 147 give 22 sites with settings. Each cuts its text to
        // three lines, has one line over its limit (fact 81 is longer than 2 characters) and one
        // unknown setting.
        if (i % 7 == 0)
            QVERIFY(putFile(path(QStringLiteral("s%1.site").arg(i)),
                            "lines=3\nmaxlength.81=2\ncolour=red\n"));
        layouts << name;
    }
    // The copies of s0.frm take positions 1 to 100, so s1.frm moves to 101 and, in general, site n
    // from 1 on stands at n + 100.
    for (int i = 0; i < 100; ++i)
        layouts.insert(1, layouts.at(0)); // each refused: the first site's text goes there
    layouts << path(QStringLiteral("missing.frm"));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("one")));

    SitesExport all(layouts, path(QStringLiteral("out")), someFacts());
    all.writeAll();
    SitesExport oneByOne(layouts, path(QStringLiteral("one")), someFacts());
    // The call in the condition does the work; it returns false when no site is left, failed sites
    // included in the count.
    while (oneByOne.writeNext()) {
    }
    QCOMPARE(all.writtenCount(), 150);
    // 100 repeated layouts and missing.frm make 101 failures. The repeated ones name s0.frm, which
    // has settings, but add nothing to the 22 checks.
    QCOMPARE(all.failures().size(), 101);
    QCOMPARE(all.checkCount(), 22);
    const QList<SitesExport::Site> made = all.sites();
    const QList<SitesExport::Site> expected = oneByOne.sites();
    QCOMPARE(made.size(), expected.size());
    for (int i = 0; i < made.size(); ++i) {
        const SitesExport::Site &site = made.at(i);
        // done means that the site had its turn, so it is true for the refused ones too; written
        // tells success from failure.
        QVERIFY(site.done);
        QCOMPARE(site.written, expected.at(i).written);
        QCOMPARE(site.checks, expected.at(i).checks);
        QCOMPARE(site.warnings, expected.at(i).warnings);
        // An error may name its target, and the two runs differ in the output folder, so out is
        // replaced by one before comparing.
        QCOMPARE(
            QString(site.error).replace(path(QStringLiteral("out")), path(QStringLiteral("one"))),
            expected.at(i).error);
        QCOMPARE(site.reason, expected.at(i).reason);
        // A refused copy shares its target with the first site, so its file says nothing about the
        // copy itself.
        if (site.written)
            QCOMPARE(readBack(site.targetFile), readBack(expected.at(i).targetFile));
    }
    QVERIFY(readBack(path(QStringLiteral("out/s149.txt"))).startsWith("s149=fact 81;\r\n"));
    // s7.frm stands at 7 + 100 = 107, after the refused copies. Its warning must not have slipped
    // to a neighbour.
    QCOMPARE(made.at(107).warnings,
             QStringList{QStringLiteral("s7.site, line 3: unknown setting 'colour', ignored")});
    QCOMPARE(readBack(path(QStringLiteral("out/s7.txt"))),
             QByteArray("s7=fact 81;\r\ns7=fact 80;\r\ns7=fact 79;\r\n"));
}

QTEST_GUILESS_MAIN(TestSitesExport)
#include "tst_storage_sitesexport.moc"
