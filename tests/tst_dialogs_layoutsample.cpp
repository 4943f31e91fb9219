// The dialogs of a new layout: the site's text read into labels and lines, a line picked where a
// label names none or several; and the wrap pattern with its example.
#include "dialogs/LayoutSampleDialog.h"
#include "dialogs/WrapRowsDialog.h"
#include "platform/FileDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/TestFiles.h"

using namespace velmora;

// Each test builds its own dialog, and its own services where needed, so the tests share no state
// and can run in any order.
class TestLayoutSampleDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Follows one sample through the table: a label that fits one free line gets it as plain text,
    // any other gets a pick list that starts at "left out".
    void eachLabelBesideItsLine() {
        Services services;
        LayoutSampleDialog dialog(services);
        // Without a sample there are no labels, so there is nothing to confirm.
        QVERIFY(!dialog.okButton()->isEnabled());
        QTest::keyClicks(dialog.sampleBox(), QStringLiteral("Title: ..."));
        QCOMPARE(dialog.labelsTable()->rowCount(), 1);
        QVERIFY(dialog.okButton()->isEnabled());
        // Replaces the typed sample. The four lines cover the four cases in turn: one match, two
        // matches, no match, and a match that an earlier label has already taken.
        dialog.setSample(QStringLiteral("Title: ...\nName: ...\nShoe Size: ...\nTitle: again"));
        QTableWidget *table = dialog.labelsTable();
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(table->item(0, LayoutSampleDialog::LabelColumn)->text(), QStringLiteral("Title"));
        QCOMPARE(table->item(0, LayoutSampleDialog::LineColumn)->text(),
                 QStringLiteral("line 25 (App. Name)"));
        // A settled label has only a table item in this cell, no combo box.
        QVERIFY(!table->cellWidget(0, LayoutSampleDialog::LineColumn));
        // Two lines named: they come first in the pick list, after "left out".
        auto *several =
            qobject_cast<QComboBox *>(table->cellWidget(1, LayoutSampleDialog::LineColumn));
        QVERIFY(several);
        // The data of an entry is the line number, and 0 stands for "left out", the choice until
        // the user picks something.
        QCOMPARE(several->currentData().toInt(), 0);
        QCOMPARE(several->itemText(1), QStringLiteral("line 1 (Comp. Name)"));
        QCOMPARE(several->itemText(2), QStringLiteral("line 25 (App. Name)"));
        // None: the nearest first; a line taken already: a pick list too.
        QVERIFY(qobject_cast<QComboBox *>(table->cellWidget(2, LayoutSampleDialog::LineColumn)));
        QVERIFY(qobject_cast<QComboBox *>(table->cellWidget(3, LayoutSampleDialog::LineColumn)));
        QVERIFY(dialog.okButton()->isEnabled());
        // Name, Shoe Size and the second Title are still left out, which makes three. They do not
        // block OK.
        QVERIFY(dialog.note()->text().contains(QStringLiteral("3 labels")));

        several->setCurrentIndex(1);
        QVERIFY(dialog.note()->text().contains(QStringLiteral("2 labels")));
        // The result keeps the order of the sample, with a key of 0 for each label left out.
        const QList<LayoutSample::Label> labels = dialog.labels();
        QCOMPARE(labels.size(), 4);
        QCOMPARE(labels[0].key, 25);
        QCOMPARE(labels[1].key, 1);
        QCOMPARE(labels[2].key, 0);
        QCOMPARE(labels[3].key, 0);
    }

    // Reads a file through the Open button. The byte e9 followed by a space is not valid UTF-8, so
    // reading the file as UTF-8 alone would lose the accented letter.
    void aSampleFileIsOpened() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("site.txt"));
        // Windows-1252, as an old page saved it.
        QVERIFY(velmora::testing::putFile(file, "Caf\xe9 Name: x\r\nVersion: 1\r\n"));
        Services services;
        // Stands in for the user: it names the file and returns true for an accepted dialog. It
        // holds the file name by reference, so that string has to outlive the click below.
        services.runFileDialog = [&file](FileDialog &dialog, QWidget *) {
            dialog.setFileName(file);
            return true;
        };
        LayoutSampleDialog dialog(services);
        QTest::mouseClick(dialog.openButton(), Qt::LeftButton);
        // The CR LF pairs of the file arrive as single line feeds, and the accented letter is
        // intact.
        QCOMPARE(dialog.sampleBox()->toPlainText(),
                 QString::fromUtf8("Caf\u00e9 Name: x\nVersion: 1\n"));
        QCOMPARE(dialog.labels().size(), 2);
        QCOMPARE(dialog.labels().at(1).key, 26);
    }

    // Checks that the example follows the pattern as it is edited, and that the result reflects
    // both the pattern and the choice of rows.
    void wrapPatternShowsItsExample() {
        WrapRowsDialog dialog;
        // Three rows are selected, and the request carries no pattern. The example then shows the
        // dialog's own default, a label, a colon and the value.
        dialog.setRequest({3, QStringLiteral("App. Name"), QString()});
        QVERIFY(dialog.selectedButton()->isChecked());
        QVERIFY(dialog.selectedButton()->text().contains(QStringLiteral("3")));
        QCOMPARE(dialog.example()->text(), QStringLiteral("App. Name: [fact]"));
        dialog.patternBox()->setText(QStringLiteral("<dt>{label}</dt><dd>{value}</dd>"));
        QCOMPARE(dialog.example()->text(), QStringLiteral("<dt>App. Name</dt><dd>[fact]</dd>"));
        dialog.allButton()->setChecked(true);
        QCOMPARE(dialog.wrapRows().pattern, QStringLiteral("<dt>{label}</dt><dd>{value}</dd>"));
        QVERIFY(dialog.wrapRows().allRows);

        // {value} may not occur twice: OK is disabled and the note gives the number of times
        // found.
        dialog.patternBox()->setText(QStringLiteral("{value}{value}"));
        QVERIFY(!dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
        QVERIFY(dialog.note()->text().contains(QStringLiteral("2 times")));

        // Nothing selected: every row.
        dialog.setRequest({0, QString(), QStringLiteral("{label}={value};")});
        // With a count of 0 the choice for selected rows is unavailable, so the other one has to
        // be checked for the dialog to have a valid answer.
        QVERIFY(!dialog.selectedButton()->isEnabled());
        QVERIFY(dialog.allButton()->isChecked());
        QCOMPARE(dialog.patternBox()->text(), QStringLiteral("{label}={value};"));
    }
};

QTEST_MAIN(TestLayoutSampleDialog)
#include "tst_dialogs_layoutsample.moc"
