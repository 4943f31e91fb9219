// Placeholders in texts: names and numbers, nested replacements, and the ones left as typed.
#include "model/Facts.h"
#include "model/Placeholders.h"

#include <QMap>
#include <QtTest>

using namespace velmora;
using Placeholders::Problem;

namespace {

using Lines = QMap<int, QString>;
using Problems = QList<Problem>;

Problem unknown(const char *placeholder) {
    return {QString::fromUtf8(placeholder), Problem::Reason::Unknown};
}
Problem circular(const char *placeholder) {
    return {QString::fromUtf8(placeholder), Problem::Reason::Circular};
}

// Stands in for the facts. The function keeps its own copy of the map, so it stays usable after
// the caller's map is gone. A line missing from the map gives an empty string, not an error.
Placeholders::LineText lookup(const Lines &lines) {
    return [lines](int key) { return lines.value(key); };
}

} // namespace

namespace QTest {
// Qt Test picks this specialization to print two lists that differ. It has to be declared before
// the first QCOMPARE of such lists.
template <> char *toString(const Problems &problems) {
    QStringList texts;
    for (const Problem &problem : problems)
        texts << problem.message();
    // The joined bytes are a temporary that ends with this statement, so the text is copied with
    // qstrdup; Qt Test releases the copy itself with delete[].
    return qstrdup(texts.join(QStringLiteral(" | ")).toUtf8().constData());
}
} // namespace QTest

// Qt Test runs a slot once for each row of the slot whose name adds _data, and QFETCH takes the
// row's columns by name. The rows lead from a name to its line number, from a text to its
// replacement and from a line to its final text.
class TestPlaceholders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyOf_data();
    void keyOf();
    void namesAreOneLineEachWhateverTheirCase();
    void expand_data();
    void expand();
    void expandLine_data();
    void expandLine();
    void aTextWithoutPlaceholdersIsTheSameString();
    void oneLineNamingAnotherTwiceDoesNotGrowWithoutEnd();
    void factsAreTheLineTexts();
    void mayHold_data();
    void mayHold();
};

void TestPlaceholders::keyOf_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::newRow("AppName") << "AppName" << 25;
    QTest::newRow("AppVersion") << "AppVersion" << 26;
    QTest::newRow("AppSize") << "AppSize" << 28;
    QTest::newRow("AppCreationDate") << "AppCreationDate" << 35;
    QTest::newRow("AppHttpDownload1") << "AppHttpDownload1" << 37;
    QTest::newRow("first line") << "CompanyName" << 1;
    QTest::newRow("any case") << "appversion" << 26;
    QTest::newRow("number") << "26" << 26;
    // Leading zeros are accepted, but not without limit: the long number below also has the value
    // 26 and still gives 0.
    QTest::newRow("leading zero") << "026" << 26;
    QTest::newRow("line without a name, by number") << "81" << 81;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("82") << "82" << 0;
    QTest::newRow("sign") << "+26" << 0;
    QTest::newRow("blank around") << " AppName " << 0;
    QTest::newRow("with the equals sign") << "AppName=" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("long number") << "000000000026" << 0;
}

void TestPlaceholders::keyOf() {
    QFETCH(QString, name);
    QFETCH(int, key);
    QCOMPARE(Placeholders::keyOf(name), key);
}

// Checks the way there and back: the name of a line must lead to that same line. keyOf() ignores
// case, so two names differing only in case would leave one line out of reach; the set therefore
// holds lower-case names.
void TestPlaceholders::namesAreOneLineEachWhateverTheirCase() {
    QSet<QString> seen;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        const QString name = Placeholders::nameOf(key);
        if (name.isEmpty())
            continue;
        QVERIFY2(!seen.contains(name.toLower()), qPrintable(name));
        seen.insert(name.toLower());
        QCOMPARE(Placeholders::keyOf(name), key);
    }
    QCOMPARE(Placeholders::nameOf(26), QStringLiteral("AppVersion"));
    QCOMPARE(Placeholders::nameOf(24), QString());
}

void TestPlaceholders::expand_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<Problems>("problems");

    const Lines app{{25, QStringLiteral("Velmora")}, {26, QStringLiteral("2.1")}};
    QTest::newRow("none") << "Velmora 2.1" << app << "Velmora 2.1" << Problems{};
    QTest::newRow("names") << "{{AppName}} {{AppVersion}}" << app << "Velmora 2.1" << Problems{};
    QTest::newRow("numbers") << "{{25}}-{{26}}.tar.gz" << app << "Velmora-2.1.tar.gz" << Problems{};
    QTest::newRow("any case") << "{{APPNAME}}" << app << "Velmora" << Problems{};
    QTest::newRow("the same twice") << "{{26}}/{{26}}" << app << "2.1/2.1" << Problems{};
    QTest::newRow("an empty line") << "[{{AppSize}}]" << app << "[]" << Problems{};
    QTest::newRow("nested") << "Get {{AppHttpDownload1}}"
                            << Lines{{25, QStringLiteral("velmora")},
                                     {26, QStringLiteral("2.1")},
                                     {37, QStringLiteral(
                                              "https://example.org/{{AppName}}-{{26}}.tar.gz")}}
                            << "Get https://example.org/velmora-2.1.tar.gz" << Problems{};
    QTest::newRow("nested three deep") << "{{1}}"
                                       << Lines{{1, QStringLiteral("a{{2}}")},
                                                {2, QStringLiteral("b{{3}}")},
                                                {3, QStringLiteral("c")}}
                                       << "abc" << Problems{};
    QTest::newRow("unknown name") << "{{AppName}} {{Nope}}" << app << "Velmora {{Nope}}"
                                  << Problems{unknown("{{Nope}}")};
    QTest::newRow("unknown number")
        << "{{0}} {{82}}" << app << "{{0}} {{82}}" << Problems{unknown("{{0}}"), unknown("{{82}}")};
    QTest::newRow("unknown, reported once")
        << "{{x}}{{x}}" << app << "{{x}}{{x}}" << Problems{unknown("{{x}}")};
    QTest::newRow("unknown inside a replacement")
        << "{{37}}" << Lines{{37, QStringLiteral("a {{Nope}} b")}} << "a {{Nope}} b"
        << Problems{unknown("{{Nope}}")};
    QTest::newRow("a line naming itself")
        << "{{25}}!" << Lines{{25, QStringLiteral("x{{AppName}}")}} << "{{25}}!"
        << Problems{circular("{{25}}")};
    QTest::newRow("two lines naming each other") << "{{1}} {{26}}"
                                                 << Lines{{1, QStringLiteral("{{2}}")},
                                                          {2, QStringLiteral("{{1}}")},
                                                          {26, QStringLiteral("2.1")}}
                                                 << "{{1}} 2.1" << Problems{circular("{{1}}")};
    QTest::newRow("a line leading into a circle") << "{{3}}"
                                                  << Lines{{3, QStringLiteral("{{1}}")},
                                                           {1, QStringLiteral("{{2}}")},
                                                           {2, QStringLiteral("{{1}}")}}
                                                  << "{{3}}" << Problems{circular("{{3}}")};
    // Of three opening braces the last two belong to the placeholder; the outer pair stays as
    // plain text.
    QTest::newRow("braces around") << "{{{AppName}}}" << app << "{Velmora}" << Problems{};
    QTest::newRow("not closed") << "{{AppName" << app << "{{AppName" << Problems{};
    QTest::newRow("empty braces") << "{{}}" << app << "{{}}" << Problems{};
    QTest::newRow("over a line break")
        << "{{App\r\nName}}" << app << "{{App\r\nName}}" << Problems{};
    // The first opening braces are not closed before the next pair opens, so the placeholder has
    // to start at the later pair; otherwise the whole stretch would be one unknown name.
    QTest::newRow("open, then a placeholder")
        << "{{ {{AppName}}" << app << "{{ Velmora" << Problems{};
    // The two replacements join up to {{AppName}}, but the result is not searched again, so braces
    // formed across a seam stay plain text.
    QTest::newRow("replacement holding braces")
        << "{{1}}{{2}}" << Lines{{1, QStringLiteral("{")}, {2, QStringLiteral("{AppName}}")}}
        << "{{AppName}}" << Problems{};
}

void TestPlaceholders::expand() {
    QFETCH(QString, text);
    QFETCH(Lines, lines);
    QFETCH(QString, expected);
    QFETCH(Problems, problems);
    Problems found;
    QCOMPARE(Placeholders::expand(text, lookup(lines), &found), expected);
    QCOMPARE(found, problems);
}

// A line's own text: the line is being replaced, so naming it is a circle.
void TestPlaceholders::expandLine_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<Problems>("problems");
    QTest::newRow("names another")
        << 37 << Lines{{26, QStringLiteral("2.1")}, {37, QStringLiteral("get-{{AppVersion}}")}}
        << "get-2.1" << Problems{};
    // The name stays where it stands and the rest of the line is kept. In expand() the same circle
    // leaves the outer {{25}} instead, since that is the placeholder being replaced.
    QTest::newRow("names itself") << 25 << Lines{{25, QStringLiteral("{{AppName}} Pro")}}
                                  << "{{AppName}} Pro" << Problems{circular("{{AppName}}")};
    QTest::newRow("leads back to itself, the rest replaced")
        << 1
        << Lines{{1, QStringLiteral("{{2}} {{26}}")},
                 {2, QStringLiteral("{{1}}")},
                 {26, QStringLiteral("2.1")}}
        << "{{2}} 2.1" << Problems{circular("{{2}}")};
    QTest::newRow("no placeholder")
        << 26 << Lines{{26, QStringLiteral("2.1")}} << "2.1" << Problems{};
}

void TestPlaceholders::expandLine() {
    QFETCH(int, key);
    QFETCH(Lines, lines);
    QFETCH(QString, expected);
    QFETCH(Problems, problems);
    // This expander is asked for many lines before the one that counts, while the fresh one
    // further down is asked for that line alone. Both have to give the same text and problems, so
    // nothing an expander keeps between calls may leak from one line into another.
    Placeholders::Expander expander(lookup(lines));
    // Every line first, then the one under test: the order the lines are worked out in does
    // not change any of them.
    for (int other = 1; other <= FieldCatalogue::LineCount; ++other)
        expander.expandLine(other);
    Problems found;
    QCOMPARE(expander.expandLine(key, &found), expected);
    QCOMPARE(found, problems);
    Placeholders::Expander fresh(lookup(lines));
    found.clear();
    QCOMPARE(fresh.expandLine(key, &found), expected);
    QCOMPARE(found, problems);
}

void TestPlaceholders::aTextWithoutPlaceholdersIsTheSameString() {
    int asked = 0;
    const auto lines = [&asked](int) {
        ++asked;
        return QStringLiteral("x");
    };
    const QString text = QStringLiteral("A description {with braces} and {{no closing ones");
    const QString result = Placeholders::expand(text, lines);
    // Comparing the addresses of the characters shows that the result shares the data of the text
    // passed in. The text does hold two opening braces, so it is the missing closing ones that
    // leave it unchanged and keep the counter at 0.
    QCOMPARE(result.constData(), text.constData());
    QCOMPARE(asked, 0);
    const QString plain = QStringLiteral("plain");
    QCOMPARE(Placeholders::expand(plain, lines).constData(), plain.constData());
}

// Every line naming the next one twice would double the text eighty times.
void TestPlaceholders::oneLineNamingAnotherTwiceDoesNotGrowWithoutEnd() {
    Lines lines;
    for (int key = 1; key < FieldCatalogue::LineCount; ++key)
        lines[key] = QStringLiteral("{{%1}}{{%1}}").arg(key + 1);
    lines[FieldCatalogue::LineCount] = QStringLiteral("0123456789");
    Problems found;
    const QString result = Placeholders::expand(QStringLiteral("{{1}}"), lookup(lines), &found);
    QCOMPARE(result, QStringLiteral("{{1}}"));
    QCOMPARE(found, (Problems{{QStringLiteral("{{1}}"), Problem::Reason::TooLong}}));
    // A few levels stay well inside the bound and are replaced.
    const QString near = Placeholders::expand(QStringLiteral("{{75}}"), lookup(lines));
    QCOMPARE(near, QStringLiteral("0123456789").repeated(64));
}

void TestPlaceholders::factsAreTheLineTexts() {
    Facts facts = Facts::defaults();
    facts.setText(25, QStringLiteral("Velmora"));
    facts.setText(26, QStringLiteral("2.1"));
    facts.setText(37, QStringLiteral("https://example.org/{{AppName}}-{{AppVersion}}.zip"));
    Placeholders::Expander expander(facts);
    QCOMPARE(expander.expandLine(37), QStringLiteral("https://example.org/Velmora-2.1.zip"));
    QCOMPARE(expander.expand(QStringLiteral("{{AppExpiration}}")), QStringLiteral("Never expires"));
    Problems found;
    QCOMPARE(expander.expand(QStringLiteral("{{Nope}}"), &found), QStringLiteral("{{Nope}}"));
    QCOMPARE(found, Problems{unknown("{{Nope}}")});
}

void TestPlaceholders::mayHold_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("no brace") << QStringLiteral("AppName") << false;
    QTest::newRow("one brace at the end") << QStringLiteral("a{") << false;
    QTest::newRow("single braces apart") << QStringLiteral("{a{b}{") << false;
    QTest::newRow("two at the start") << QStringLiteral("{{") << true;
    QTest::newRow("two after single ones") << QStringLiteral("{a}{ {{26}}") << true;
    QTest::newRow("two at the end") << QStringLiteral("text {{") << true;
    QTest::newRow("closing ones only") << QStringLiteral("}}") << false;
}

// A text without "{{" anywhere is left alone without a search for names.
void TestPlaceholders::mayHold() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(Placeholders::mayHold(text), expected);
    // A plain search serves as the reference: mayHold() must agree with it, whatever way it takes.
    QCOMPARE(Placeholders::mayHold(text), text.contains(QLatin1String("{{")));
}

// The tests need no window system and run with a QCoreApplication. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPlaceholders)
#include "tst_model_placeholders.moc"
