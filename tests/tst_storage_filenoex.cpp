/*
 * Checks how a path is cut to a bare name: the folder or drive goes, and so do the last four
 * characters, whether or not they are an extension. Each row runs on a fresh object.
 */
#include "storage/FileNoEx.h"

#include <QtTest>

using namespace velmora;

class TestFileNoEx : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nameNoExt_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
        QTest::newRow("Windows path") << "C:\\Forms\\Shareware.frm"
                                      << "Shareware";
        QTest::newRow("bare name") << "a.frm"
                                   << "a";
        QTest::newRow("four characters") << "Form"
                                         << "";
        // Only "html" is cut, so the dot stays.
        QTest::newRow("longer extension") << "x.html"
                                          << "x.";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("our folders") << "/home/u/Shareware.frm"
                                     << "Shareware";
        QTest::newRow("drive only") << "C:Shareware.frm"
                                    << "Shareware";
        QTest::newRow("dot in folder") << "/home/u.v/form"
                                       << "";
        // Characters count, not UTF-16 units: the dot and three emoji are the four cut, though
        // they take seven units. Cutting four units would leave "x." and one emoji.
        QTest::newRow("letters beyond UTF-16") << QString::fromUtf8("/f/x.😀😀😀") << "x";
    }
    void nameNoExt() {
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        TZorvelFileNameNoExt names;
        // Before a FileName is set the result must already be empty.
        QCOMPARE(names.NameNoExt(), QString());
        names.FileName = fileName;
        QCOMPARE(names.NameNoExt(), name);
    }
};

QTEST_GUILESS_MAIN(TestFileNoEx)
#include "tst_storage_filenoex.moc"
