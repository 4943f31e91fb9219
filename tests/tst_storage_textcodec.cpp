/*
 * Checks how bytes become text and text becomes UTF-8. Detection looks at the whole input and
 * gives ASCII, else valid UTF-8, else Windows-1252; the result is then handed to the decoders and
 * to the removal of a byte-order mark. Decoding is tried both into a QString and into a bare
 * buffer, which must agree. Encoding appends to a byte buffer, can double quotes on the way, and
 * has a second path for Latin-1 text that must give the same bytes. Most tests are tables: a _data
 * slot fills the rows, and the slot of the same name runs once per row.
 */
#include "storage/TextCodec.h"

#include <QtTest>

#include <algorithm>
#include <initializer_list>
#include <vector>

using namespace velmora;
using Encoding = TextCodec::Encoding;

namespace {

// Bytes written as hex pairs, blanks allowed: "c3 a9".
QByteArray hex(const char *pairs) {
    // fromHex skips characters that are not hex digits, which is why "c3 a9" and "c3a9" give the
    // same two bytes.
    return QByteArray::fromHex(QByteArray(pairs));
}

// A text given as its UTF-16 units, so that lone surrogates can be written.
QString units(std::initializer_list<char16_t> list) {
    QString text;
    for (char16_t unit : list)
        text.append(QChar(unit));
    return text;
}

// Detection results are compared by name, so a failed row prints "Utf8" and "Windows1252" instead
// of bare values.
QString nameOf(Encoding encoding) {
    switch (encoding) {
    case Encoding::Ascii:
        return QStringLiteral("Ascii");
    case Encoding::Utf8:
        return QStringLiteral("Utf8");
    case Encoding::Windows1252:
        return QStringLiteral("Windows1252");
    }
    // The switch has no default, so a compiler can point out a new encoding that has no name here.
    // This line is for a value outside the enum.
    return QStringLiteral("?");
}

// decodeTo into a buffer with just the room it asks for, marked past it to see nothing is
// written there.
QString decodedTo(Encoding encoding, const QByteArray &bytes) {
    // Bytes turn into at most as many UTF-16 units: one for each ASCII or Windows-1252 byte, two
    // for a four-byte sequence. For 4 bytes the buffer has 6 units, and the marker is the last
    // one, at index 5.
    std::vector<QChar> room(std::size_t(bytes.size()) + 2, QChar(0x2A));
    // decodeTo returns the position after the last unit it wrote, and this is the only sign of the
    // text's length, as the buffer is filled with markers and not with zeros.
    QChar *const end = TextCodec::decodeTo(room.data(), encoding, bytes);
    if (room.back() != QChar(0x2A))
        return QStringLiteral("<written past the room>");
    return QString(room.data(), end - room.data());
}

// Valid UTF-8 whose every four-byte sequence starts `offset` bytes after a multiple of four, so
// that long inputs have sequences across any block boundary a decoder may use.
QByteArray emojiRun(int offset, int count) {
    // With offset 1 the sequences start at bytes 1, 5, 9 and 13. The one at 13 ends at 16, so a
    // decoder that works in blocks of 16 meets it split three bytes to one. Offsets 2 and 3 give
    // the other splits, and offset 0 none.
    return QByteArray(offset, 'a') + hex("f09f9880").repeated(count);
}

} // namespace

// The tests need no init() or shared members, because each row carries its own input and expected
// result.
class TestTextCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows run from pure ASCII through valid UTF-8, at the edges of each sequence length, to
    // bytes that break a UTF-8 rule and so must fall back to Windows-1252.
    void detects_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("expected");

        // Empty input has no byte above 7F, so it counts as ASCII.
        QTest::newRow("empty") << QByteArray() << Encoding::Ascii;
        QTest::newRow("plain text") << QByteArray("Acme \"Tools\", Inc.\r\n") << Encoding::Ascii;
        // 00 and 7f are the two ends of the ASCII range; control characters do not make a file
        // something else.
        QTest::newRow("NUL and DEL") << hex("00 41 7f") << Encoding::Ascii;

        // c2 80 is U+0080, the first character that needs two bytes, and df bf is U+07FF, the last
        // that fits in two.
        QTest::newRow("two bytes, lowest") << hex("c2 80") << Encoding::Utf8;
        QTest::newRow("two bytes, highest") << hex("df bf") << Encoding::Utf8;
        QTest::newRow("three bytes, lowest") << hex("e0 a0 80") << Encoding::Utf8;
        // ed 9f bf is U+D7FF and ee 80 80 is U+E000. The surrogates between them are refused
        // further down, so a range check that is off by one shows on one side or the other.
        QTest::newRow("just below the surrogates") << hex("ed 9f bf") << Encoding::Utf8;
        QTest::newRow("just above the surrogates") << hex("ee 80 80") << Encoding::Utf8;
        // U+FFFE and U+FFFF are noncharacters, but their encoding is well formed, so the file is
        // still UTF-8.
        QTest::newRow("U+FFFE") << hex("ef bf be") << Encoding::Utf8;
        QTest::newRow("U+FFFF") << hex("ef bf bf") << Encoding::Utf8;
        QTest::newRow("four bytes, lowest") << hex("f0 90 80 80") << Encoding::Utf8;
        // The last code point there is; the first value above it, f4 90 80 80, is among the
        // refused rows.
        QTest::newRow("U+10FFFF") << hex("f4 8f bf bf") << Encoding::Utf8;
        // The mark's bytes are above 7F, so a file with nothing else is UTF-8 and not ASCII.
        QTest::newRow("BOM alone") << hex("ef bb bf") << Encoding::Utf8;
        QTest::newRow("BOM and text") << hex("ef bb bf") + "Nr." << Encoding::Utf8;
        QTest::newRow("words") << QByteArray("Gr") + hex("c3b6 c39f") + "e " + hex("e282ac")
                               << Encoding::Utf8;
        QTest::newRow("long, sequences across blocks, offset 0")
            << emojiRun(0, 5000) << Encoding::Utf8;
        QTest::newRow("long, sequences across blocks, offset 1")
            << emojiRun(1, 5000) << Encoding::Utf8;
        QTest::newRow("long, sequences across blocks, offset 2")
            << emojiRun(2, 5000) << Encoding::Utf8;
        QTest::newRow("long, sequences across blocks, offset 3")
            << emojiRun(3, 5000) << Encoding::Utf8;

        // c0 80 would give U+0000, which fits in one byte. UTF-8 demands the shortest form, so a
        // longer one is invalid, here and in the next five rows.
        QTest::newRow("overlong NUL") << hex("c0 80") << Encoding::Windows1252;
        QTest::newRow("overlong two bytes, C1") << hex("c1 bf") << Encoding::Windows1252;
        QTest::newRow("overlong three bytes, zero") << hex("e0 80 80") << Encoding::Windows1252;
        // One below e0 a0 80: the value is U+07FF, which fits in two bytes, so the limit depends
        // on the second byte and not on the lead byte alone.
        QTest::newRow("overlong three bytes, U+07FF") << hex("e0 9f bf") << Encoding::Windows1252;
        QTest::newRow("overlong four bytes, zero") << hex("f0 80 80 80") << Encoding::Windows1252;
        QTest::newRow("overlong four bytes, U+FFFF") << hex("f0 8f bf bf") << Encoding::Windows1252;
        // ed a0 80 would be U+D800. Both ends of the high and of the low surrogates are tried,
        // since UTF-8 may not encode any of them.
        QTest::newRow("surrogate D800") << hex("ed a0 80") << Encoding::Windows1252;
        QTest::newRow("surrogate DBFF") << hex("ed af bf") << Encoding::Windows1252;
        QTest::newRow("surrogate DC00") << hex("ed b0 80") << Encoding::Windows1252;
        QTest::newRow("surrogate DFFF") << hex("ed bf bf") << Encoding::Windows1252;
        // The two sequences stand for D83D and DE00, which in UTF-16 would be U+1F600. In UTF-8
        // that character must be one four-byte sequence, so the pair is invalid too.
        QTest::newRow("surrogate pair as two sequences")
            << hex("ed a0 bd ed b8 80") << Encoding::Windows1252;
        QTest::newRow("U+110000") << hex("f4 90 80 80") << Encoding::Windows1252;
        // The bits would give U+1FFFFF, far above the last code point; no lead byte from F5 on is
        // valid.
        QTest::newRow("F7 lead, largest four-byte form")
            << hex("f7 bf bf bf") << Encoding::Windows1252;
        QTest::newRow("F5 lead") << hex("f5 80 80 80") << Encoding::Windows1252;
        QTest::newRow("five-byte form") << hex("f8 88 80 80 80") << Encoding::Windows1252;
        QTest::newRow("six-byte form") << hex("fc 84 80 80 80 80") << Encoding::Windows1252;
        QTest::newRow("FE") << hex("fe") << Encoding::Windows1252;
        QTest::newRow("FF") << hex("ff") << Encoding::Windows1252;
        // Detection is given the whole input, so a sequence that stops at the end is an error and
        // not the start of something to come.
        QTest::newRow("two bytes cut at the end")
            << QByteArray("a") + hex("c3") << Encoding::Windows1252;
        QTest::newRow("three bytes cut at the end")
            << QByteArray("a") + hex("e2 82") << Encoding::Windows1252;
        QTest::newRow("four bytes cut at the end")
            << QByteArray("a") + hex("f0 9f 98") << Encoding::Windows1252;
        // The "a" stands where the third byte should be. A decoder that skipped on by the length
        // of the lead byte would swallow it.
        QTest::newRow("three bytes cut in the middle")
            << hex("e2 82") + "a" << Encoding::Windows1252;
        QTest::newRow("lone continuation 80") << hex("80") << Encoding::Windows1252;
        QTest::newRow("lone continuation BF")
            << QByteArray("a") + hex("bf") + "b" << Encoding::Windows1252;
        // c3 a9 is complete, so the second a9 belongs to nothing.
        QTest::newRow("continuation after a whole sequence")
            << hex("c3 a9 a9") << Encoding::Windows1252;
        QTest::newRow("Windows-1252 word")
            << QByteArray("Caf") + hex("e9") << Encoding::Windows1252;
        QTest::newRow("Windows-1252 quotes")
            << hex("93") + "x" + hex("94") << Encoding::Windows1252;
        // 20000 good bytes do not outweigh the last one: a single invalid byte makes the whole
        // input Windows-1252, so detection has to read to the end.
        QTest::newRow("valid text, one bad byte at the end")
            << hex("c3 a9").repeated(10000) + hex("ff") << Encoding::Windows1252;
        QTest::newRow("long valid text, cut at the end")
            << emojiRun(1, 5000) + hex("f0 9f") << Encoding::Windows1252;
    }

    void detects() {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, expected);
        QCOMPARE(nameOf(TextCodec::detect(bytes)), nameOf(expected));
    }

    // Here the encoding is not given but detected first, so each row checks the two steps
    // together.
    void decodes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("ASCII") << QByteArray("abc") << QStringLiteral("abc");
        // The length comes from the byte array, so a NUL is a character like others and does not
        // end the text.
        QTest::newRow("NUL inside") << hex("61 00 62") << units({0x61, 0x00, 0x62});

        QTest::newRow("UTF-8, two bytes") << hex("c3 a9") << units({0xE9});
        QTest::newRow("UTF-8, three bytes") << hex("e2 82 ac") << units({0x20AC});
        QTest::newRow("UTF-8, U+FFFF") << hex("ef bf bf") << units({0xFFFF});
        // U+1F600 less 10000 is F600. Its upper ten bits, 3D, added to D800 give D83D; its lower
        // ten bits, 200, added to DC00 give DE00.
        QTest::newRow("UTF-8, four bytes") << hex("f0 9f 98 80") << units({0xD83D, 0xDE00});
        QTest::newRow("UTF-8, U+10FFFF") << hex("f4 8f bf bf") << units({0xDBFF, 0xDFFF});
        // A piece of a file keeps every U+FEFF, at its start too: the readers take a file's
        // byte-order mark off before they cut it into pieces.
        QTest::newRow("BOM first") << hex("ef bb bf 41") << units({0xFEFF, 0x41});
        QTest::newRow("BOM alone") << hex("ef bb bf") << units({0xFEFF});
        QTest::newRow("two BOMs") << hex("ef bb bf ef bb bf 41") << units({0xFEFF, 0xFEFF, 0x41});
        QTest::newRow("BOM after text") << hex("41 ef bb bf") << units({0x41, 0xFEFF});
        // The ff makes the input invalid as UTF-8, so the bytes of the mark are read as three
        // Windows-1252 characters.
        QTest::newRow("BOM before invalid bytes")
            << hex("ef bb bf ff") << units({0xEF, 0xBB, 0xBF, 0xFF});

        QTest::newRow("1252, euro") << hex("80") << units({0x20AC});
        // These five bytes have no character in Windows-1252. Each keeps its own value as a code
        // point, so different bytes stay different and none is lost.
        QTest::newRow("1252, unassigned 81 8D 8F 90 9D")
            << hex("81 8d 8f 90 9d") << units({0x81, 0x8D, 0x8F, 0x90, 0x9D});
        // Between 80 and 9F Windows-1252 differs from Latin-1, so these bytes need a table; from
        // A0 on the byte is the code point.
        QTest::newRow("1252, 82 to 8C") << hex("82 83 84 85 86 87 88 89 8a 8b 8c")
                                        << units({0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152});
        QTest::newRow("1252, 8E and 91 to 9F")
            << hex("8e 91 92 93 94 95 96 97 98 99 9a 9b 9c 9e 9f")
            << units({0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                      0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178});
        QTest::newRow("1252, A0 E9 FF") << hex("a0 e9 ff") << units({0xA0, 0xE9, 0xFF});
        // An overlong form is not repaired. c0 stays U+00C0, and 80 is the euro sign as in any
        // other Windows-1252 text.
        QTest::newRow("1252, overlong NUL") << hex("c0 80") << units({0xC0, 0x20AC});
        QTest::newRow("1252, encoded surrogate") << hex("ed a0 80") << units({0xED, 0xA0, 0x20AC});
        // c3 a9 alone would be one character, but the cut sequence after it turns the whole input
        // into Windows-1252, so it comes out as two.
        QTest::newRow("1252, cut sequence after valid one")
            << hex("c3 a9 e2 82") << units({0xC3, 0xA9, 0xE2, 0x201A});
        QTest::newRow("long UTF-8")
            << hex("c3 a9 22").repeated(5000) << units({0xE9, 0x22}).repeated(5000);
    }

    // As the readers decode: the encoding the whole bytes need, then the bytes.
    void decodes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QString text;
        // Both ways of decoding get the same encoding and must give the same text: into a QString
        // here, into a buffer of the caller's in decodedTo.
        TextCodec::decodeInto(text, TextCodec::detect(bytes), bytes);
        QCOMPARE(text, expected);
        QCOMPARE(decodedTo(TextCodec::detect(bytes), bytes), expected);
    }

    void byteOrderMarkOfAFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("none") << QByteArray("\"Nr.\"") << QByteArray("\"Nr.\"");
        QTest::newRow("one") << hex("ef bb bf 22 4e 22") << QByteArray("\"N\"");
        // One mark is taken off; the second is content and will be decoded as U+FEFF.
        QTest::newRow("only the first of two") << hex("ef bb bf ef bb bf 41") << hex("ef bb bf 41");
        QTest::newRow("alone") << hex("ef bb bf") << QByteArray();
        // Three bytes further in are not a mark of the file, whatever their value.
        QTest::newRow("not at the start") << hex("41 ef bb bf") << hex("41 ef bb bf");
        // Bytes that are no UTF-8 are Windows-1252, where these three are letters.
        QTest::newRow("in a Windows-1252 file") << hex("ef bb bf ff") << hex("ef bb bf ff");
    }
    void byteOrderMarkOfAFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, content);
        // The encoding has to go in with the bytes, since the same three bytes are a mark in UTF-8
        // and letters in Windows-1252.
        QCOMPARE(TextCodec::withoutByteOrderMark(bytes, TextCodec::detect(bytes)).toByteArray(),
                 content);
    }

    // decodeInto with the encoding given, over a buffer that holds an older, longer text.
    void decodesInto_data() {
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");

        QTest::newRow("ASCII") << Encoding::Ascii << QByteArray("ab") << QStringLiteral("ab");
        // The 128 ASCII bytes three times over make 384, so each value also occurs in a long
        // input, away from its start and end.
        QByteArray ascii;
        for (int b = 0; b < 0x80; ++b)
            ascii += char(b);
        QTest::newRow("every ASCII byte") << Encoding::Ascii << ascii.repeated(3)
                                          << QString::fromLatin1(ascii.repeated(3));
        // Decoding nothing must still empty the target, or the older text in the buffer would
        // remain.
        QTest::newRow("empty as UTF-8") << Encoding::Utf8 << QByteArray() << QString();
        QTest::newRow("ASCII as UTF-8")
            << Encoding::Utf8 << QByteArray("ab") << QStringLiteral("ab");
        QTest::newRow("UTF-8") << Encoding::Utf8 << hex("c3 a9 f0 9f 98 80")
                               << units({0xE9, 0xD83D, 0xDE00});
        QTest::newRow("UTF-8, BOM first")
            << Encoding::Utf8 << hex("ef bb bf 41") << units({0xFEFF, 0x41});
        // The encoding given is followed even where detection would choose another: valid UTF-8
        // read as Windows-1252 gives two characters.
        QTest::newRow("UTF-8 read as 1252")
            << Encoding::Windows1252 << hex("c3 a9") << units({0xC3, 0xA9});
        QTest::newRow("BOM read as 1252")
            << Encoding::Windows1252 << hex("ef bb bf") << units({0xEF, 0xBB, 0xBF});
        // A slice taken as UTF-8 that is not: every bad byte becomes U+FFFD.
        QTest::newRow("bad byte as UTF-8")
            << Encoding::Utf8 << hex("41 ff 42") << units({0x41, 0xFFFD, 0x42});
        // The lone lead byte becomes one U+FFFD. The text has as many units as there were bytes,
        // so it still fits the room decodedTo gives.
        QTest::newRow("cut sequence as UTF-8")
            << Encoding::Utf8 << hex("41 c3") << units({0x41, 0xFFFD});
    }

    void decodesInto() {
        QFETCH(Encoding, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        // The old text is longer than most of the results, so characters left over behind the new
        // end would show up in the comparison.
        QString out = QStringLiteral("an older and much longer text in the buffer");
        TextCodec::decodeInto(out, encoding, bytes);
        QCOMPARE(out, expected);
        // The same again from an empty string, which has no room yet and must grow.
        QString fresh;
        TextCodec::decodeInto(fresh, encoding, bytes);
        QCOMPARE(fresh, expected);
        QCOMPARE(decodedTo(encoding, bytes), expected);
    }

    // Each row has two results: the plain UTF-8, and the one with every quote written twice, as a
    // quoted field of a form file needs.
    void encodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("quotesDoubled");

        QTest::newRow("empty") << QString() << QByteArray() << QByteArray();
        QTest::newRow("ASCII") << QStringLiteral("abc") << QByteArray("abc") << QByteArray("abc");
        QTest::newRow("NUL and DEL") << units({0x00, 0x7F}) << hex("00 7f") << hex("00 7f");
        QTest::newRow("one quote")
            << QStringLiteral("\"") << QByteArray("\"") << QByteArray("\"\"");
        QTest::newRow("quotes around a word")
            << QStringLiteral("say \"hi\"") << QByteArray("say \"hi\"")
            << QByteArray("say \"\"hi\"\"");
        QTest::newRow("quotes only")
            << QStringLiteral("\"\"\"") << QByteArray("\"\"\"") << QByteArray("\"\"\"\"\"\"");
        // The next rows stand on both sides of the points where the length changes: U+007F takes
        // one byte, U+0080 two, U+07FF two, U+0800 three.
        QTest::newRow("U+0080") << units({0x80}) << hex("c2 80") << hex("c2 80");
        QTest::newRow("U+07FF") << units({0x7FF}) << hex("df bf") << hex("df bf");
        QTest::newRow("U+0800") << units({0x800}) << hex("e0 a0 80") << hex("e0 a0 80");
        QTest::newRow("U+D7FF") << units({0xD7FF}) << hex("ed 9f bf") << hex("ed 9f bf");
        QTest::newRow("U+E000") << units({0xE000}) << hex("ee 80 80") << hex("ee 80 80");
        // Encoding does not drop U+FEFF at the start; it is written as the three bytes it has
        // anywhere else.
        QTest::newRow("U+FEFF first")
            << units({0xFEFF, 0x41}) << hex("ef bb bf 41") << hex("ef bb bf 41");
        QTest::newRow("U+FFFF") << units({0xFFFF}) << hex("ef bf bf") << hex("ef bf bf");
        // D800 and DC00 are the lowest of each half and join to U+10000, the first character of
        // four bytes.
        QTest::newRow("pair, U+10000")
            << units({0xD800, 0xDC00}) << hex("f0 90 80 80") << hex("f0 90 80 80");
        QTest::newRow("pair, U+1F600")
            << units({0xD83D, 0xDE00}) << hex("f0 9f 98 80") << hex("f0 9f 98 80");
        QTest::newRow("pair, U+10FFFF")
            << units({0xDBFF, 0xDFFF}) << hex("f4 8f bf bf") << hex("f4 8f bf bf");
        // A surrogate without its partner has no UTF-8 form, so U+FFFD, ef bf bd, is written in
        // its place.
        QTest::newRow("lone high surrogate")
            << units({0xD800}) << hex("ef bf bd") << hex("ef bf bd");
        QTest::newRow("lone low surrogate")
            << units({0xDC00}) << hex("ef bf bd") << hex("ef bf bd");
        QTest::newRow("high surrogate at the end")
            << units({0x61, 0xDBFF}) << hex("61 ef bf bd") << hex("61 ef bf bd");
        // In the wrong order the two do not form a pair, so each is replaced by itself.
        QTest::newRow("low before high")
            << units({0xDC00, 0xD800}) << hex("ef bf bd ef bf bd") << hex("ef bf bd ef bf bd");
        // The first high surrogate is replaced alone. The second must then still be free to pair
        // with the low one; an encoder that used up both highs together would lose the character.
        QTest::newRow("two highs and a low")
            << units({0xD800, 0xD800, 0xDC00}) << hex("ef bf bd f0 90 80 80")
            << hex("ef bf bd f0 90 80 80");
        // The quote keeps the two halves apart, so both are replaced, and looking ahead for a
        // partner must not keep the quote from being doubled.
        QTest::newRow("high surrogate before a quote")
            << units({0xD800, 0x22, 0xDC00}) << hex("ef bf bd 22 ef bf bd")
            << hex("ef bf bd 22 22 ef bf bd");
        QTest::newRow("pair between quotes")
            << units({0x22, 0xD83D, 0xDE00, 0x22}) << hex("22 f0 9f 98 80 22")
            << hex("22 22 f0 9f 98 80 22 22");
        QTest::newRow("words") << units({0x47, 0x72, 0xF6, 0xDF, 0x65, 0x20, 0x22, 0x20AC, 0x22})
                               << hex("47 72 c3b6 c39f 65 20 22 e282ac 22")
                               << hex("47 72 c3b6 c39f 65 20 2222 e282ac 2222");
        QTest::newRow("long") << units({0xE9, 0x22, 0x41, 0xD83D, 0xDE00}).repeated(5000)
                              << hex("c3a9 22 41 f09f9880").repeated(5000)
                              << hex("c3a9 2222 41 f09f9880").repeated(5000);
        // Latin-1 text goes eight plain bytes at a time: quotes and characters above ASCII in
        // a run of eight, at its edges and in the bytes after the last whole run.
        QString latin1;
        // All 256 characters in order, so that the quote and each character from 80 up are
        // covered.
        for (int c = 0; c < 0x100; ++c)
            latin1 += QChar(c);
        // Counted from the start, the second text has its first quote at index 8 and the é at 16,
        // each first in a run, and the ÿ at 28, past the last whole run. The third has quotes at 0
        // and 7, both ends of one run, and U+00A0 alone at 32.
        const QStringList latin1Texts{
            latin1, QStringLiteral("abcdefgh\"ijklmno\u00E9pqrstuvw\"xy\u00FF"),
            QStringLiteral("\"bcdefg\"") + QStringLiteral("12345678").repeated(3) + QChar(0xA0)};
        for (const QString &text : latin1Texts) {
            // Qt's own encoder gives the expected bytes. The quotes can be doubled after encoding
            // because all bytes of a longer sequence are 80 or above, so a 22 is a real quote.
            QByteArray doubled = text.toUtf8();
            doubled.replace("\"", "\"\"");
            // The three texts have 256, 29 and 33 characters, so the size is enough to tell the
            // rows apart.
            QTest::addRow("Latin-1, %d characters", int(text.size()))
                << text << text.toUtf8() << doubled;
        }
    }

    void encodes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, quotesDoubled);
        QByteArray out;
        // Without the third argument quotes are left single.
        TextCodec::appendUtf8(out, text);
        QCOMPARE(out, plain);
        // appendUtf8 adds to what is there, so the first result has to go before the second call.
        out.clear();
        TextCodec::appendUtf8(out, text, true);
        // An empty text passes this condition as well, so the Latin-1 path is also tried with
        // nothing to encode.
        QCOMPARE(out, quotesDoubled);
        // Text of Latin-1 characters, kept a byte each, gives the same bytes from those bytes.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; })) {
            // Nothing is lost here: each character is below 100 hex and so fits in one byte.
            const QByteArray latin1 = text.toLatin1();
            for (bool doubleQuotes : {false, true}) {
                // The room must cover the worst case, as the encoder writes to a bare pointer and
                // is not told where the buffer ends. A Latin-1 character takes at most two bytes,
                // either for a value from 80 up or for a doubled quote.
                QByteArray room(TextCodec::latin1Utf8Room(latin1.size()), '\0');
                const char *end =
                    TextCodec::encodeUtf8To(room.data(), QLatin1StringView(latin1), doubleQuotes);
                // The returned end is the one measure of what was written; the spare room behind
                // it is cut off before comparing.
                room.truncate(end - room.constData());
                QCOMPARE(room, doubleQuotes ? quotesDoubled : plain);
            }
        }
    }

    // The bytes go after what the buffer holds, whether it has room to spare or none.
    void encodesAfterExistingBytes_data() {
        // The result must not depend on the spare room, so the same text goes through a buffer
        // that has to grow and one that need not.
        QTest::addColumn<qsizetype>("reserved");
        QTest::newRow("no room") << qsizetype(0);
        QTest::newRow("room to spare") << qsizetype(1000);
    }

    void encodesAfterExistingBytes() {
        QFETCH(qsizetype, reserved);
        // The buffer ends in an opening quote, as it would in the middle of a row. Doubling
        // applies to the appended text, so this quote must stay single.
        QByteArray out("x,\"");
        out.reserve(reserved);
        TextCodec::appendUtf8(out, units({0x61, 0x22, 0xE9}), true);
        // The second call does not double quotes and starts where the first one ended, so the end
        // position has to be right after each call.
        TextCodec::appendUtf8(out, units({0xD800}));
        // After the three old bytes come the a, the doubled quote and c3 a9 from the first call,
        // then ef bf bd for the lone surrogate from the second.
        QCOMPARE(out, QByteArray("x,\"a\"\"") + hex("c3 a9 ef bf bd"));
    }
};

// The guiless main makes a QCoreApplication, so the test runs without a display. The .moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_storage_textcodec.moc"
