#include "interchange/XmlInput.h"

#include "interchange/FactsFileError.h"
#include "storage/TextCodec.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <vector>

namespace velmora::XmlInput {

namespace {

// ---- encodings -------------------------------------------------------------------------------

enum class Encoding { Utf8, Windows1252, Utf16LE, Utf16BE };

// The encoding named in the XML declaration, lower case; empty when none is named.
QByteArray declaredEncoding(const QByteArray &bytes) {
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0 || end > 1024)
        return {};
    const QByteArray declaration = bytes.left(end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    at += 8;
    auto skipBlanks = [&] {
        while (at < declaration.size() && QChar::isSpace(uchar(declaration.at(at))))
            ++at;
    };
    skipBlanks();
    if (at >= declaration.size() || declaration.at(at) != '=')
        return {};
    ++at;
    skipBlanks();
    if (at >= declaration.size() || (declaration.at(at) != '"' && declaration.at(at) != '\''))
        return {};
    const qsizetype close = declaration.indexOf(declaration.at(at), at + 1);
    if (close < 0)
        return {};
    return declaration.mid(at + 1, close - at - 1).trimmed().toLower();
}

bool isOneOf(const QByteArray &name, std::initializer_list<const char *> names) {
    for (const char *n : names)
        if (name == n)
            return true;
    return false;
}

QString decode(const QByteArray &bytes, const QString &fileName, QStringList &warnings) {
    const auto b = [&](qsizetype i) { return i < bytes.size() ? uchar(bytes.at(i)) : 0x100; };
    Encoding encoding = Encoding::Utf8;
    qsizetype skip = 0;
    if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
        skip = 3;
    } else if (b(0) == 0xFF && b(1) == 0xFE) {
        encoding = Encoding::Utf16LE;
        skip = 2;
    } else if (b(0) == 0xFE && b(1) == 0xFF) {
        encoding = Encoding::Utf16BE;
        skip = 2;
    } else if (b(0) == '<' && b(1) == 0 && b(2) == '?' && b(3) == 0) {
        encoding = Encoding::Utf16LE;
    } else if (b(0) == 0 && b(1) == '<' && b(2) == 0 && b(3) == '?') {
        encoding = Encoding::Utf16BE;
    } else {
        const QByteArray name = declaredEncoding(bytes);
        // Files that declare Latin-1 are, in practice, written in its Windows superset.
        if (isOneOf(name, {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1", "l1",
                           "iso-ir-100", "cp819", "ibm819", "windows-1252", "cp1252", "x-cp1252",
                           "win-1252"}))
            encoding = Encoding::Windows1252;
        // A file read byte by byte that names UTF-16 is mislabelled: it is read as UTF-8.
        else if (!name.isEmpty() && !isOneOf(name, {"utf-8", "utf8", "us-ascii", "ascii", "utf-16",
                                                    "utf16", "utf-16le", "utf-16be", "ucs-2"}))
            throw FactsFileError::unknownEncoding(fileName, QString::fromLatin1(name));
    }

    const QByteArrayView body = QByteArrayView(bytes).sliced(skip);
    QString text;
    switch (encoding) {
    case Encoding::Utf8:
        if (TextCodec::detect(body) == TextCodec::Encoding::Windows1252) {
            warnings << QCoreApplication::translate(
                            "velmora::FactsImport",
                            "'%1' is not valid UTF-8: it was read as Windows-1252.")
                            .arg(fileName);
            TextCodec::decodeInto(text, TextCodec::Encoding::Windows1252, body);
        } else {
            text = QString::fromUtf8(body);
        }
        break;
    case Encoding::Windows1252:
        TextCodec::decodeInto(text, TextCodec::Encoding::Windows1252, body);
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QStringDecoder decoder(encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE
                                                             : QStringConverter::Utf16BE);
        text = decoder.decode(body);
        break;
    }
    }
    return text;
}

// ---- references ------------------------------------------------------------------------------

bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char(':');
}

bool isNameChar(QChar c) {
    return isNameStart(c) || c.isDigit() || c.isMark() || c == QLatin1Char('-') ||
           c == QLatin1Char('.') || c.unicode() == 0xB7;
}

enum class RefKind { None, Character, Entity };

struct Ref {
    RefKind kind = RefKind::None;
    qsizetype end = 0; // just after the ';'
    QStringView name;  // of an entity reference
};

// The reference starting with the '&' at `at`, if the text there is one.
Ref referenceAt(QStringView text, qsizetype at) {
    Ref ref;
    qsizetype i = at + 1;
    const qsizetype n = text.size();
    if (i < n && text.at(i) == QLatin1Char('#')) {
        ++i;
        const bool hex = i < n && text.at(i) == QLatin1Char('x');
        if (hex)
            ++i;
        const qsizetype digits = i;
        auto isDigit = [hex](QChar c) {
            const char16_t u = c.unicode();
            return (u >= u'0' && u <= u'9') ||
                   (hex && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')));
        };
        while (i < n && isDigit(text.at(i)))
            ++i;
        if (i > digits && i < n && text.at(i) == QLatin1Char(';')) {
            ref.kind = RefKind::Character;
            ref.end = i + 1;
        }
        return ref;
    }
    if (i >= n || !isNameStart(text.at(i)))
        return ref;
    ++i;
    while (i < n && isNameChar(text.at(i)))
        ++i;
    if (i < n && text.at(i) == QLatin1Char(';')) {
        ref.kind = RefKind::Entity;
        ref.end = i + 1;
        ref.name = text.sliced(at + 1, i - at - 1);
    }
    return ref;
}

bool isPredefined(QStringView name) {
    return name == u"amp" || name == u"lt" || name == u"gt" || name == u"quot" || name == u"apos";
}

// The entities the document type declaration defines, as the reader understands it, with their
// replacement texts. Empty when there is no such declaration or it cannot be read as it stands
// (a bare '&' in it, say): then every reference but the predefined ones is read as text.
QHash<QString, QString> declaredEntities(const QString &text) {
    QHash<QString, QString> entities;
    QXmlStreamReader reader(text);
    setUp(reader);
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::DTD) {
            for (const QXmlStreamEntityDeclaration &d : reader.entityDeclarations())
                if (!entities.contains(d.name().toString()))
                    entities.insert(d.name().toString(), d.value().toString());
            break;
        }
        if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::Invalid)
            break;
    }
    return entities;
}

// How many characters one reference to each declared entity expands to, at most the reader's
// limit (beyond it the reader stops with an error).
class Expansions {
public:
    explicit Expansions(const QHash<QString, QString> &entities) : m_entities(entities) {}

    qint64 of(const QString &name, int depth = 0) {
        const auto known = m_sizes.constFind(name);
        if (known != m_sizes.constEnd())
            return *known;
        // A deep chain or a loop counts as the most a reference can give.
        if (depth > 64 || m_open.contains(name))
            return EntityExpansionLimit;
        m_open.insert(name, true);
        const QString value = m_entities.value(name);
        qint64 size = value.size();
        for (qsizetype i = 0; i < value.size() && size < EntityExpansionLimit; ++i) {
            if (value.at(i) != QLatin1Char('&'))
                continue;
            const Ref ref = referenceAt(value, i);
            if (ref.kind == RefKind::Entity && m_entities.contains(ref.name.toString()))
                size += of(ref.name.toString(), depth + 1);
        }
        m_open.remove(name);
        size = qMin(size, EntityExpansionLimit);
        m_sizes.insert(name, size);
        return size;
    }

private:
    const QHash<QString, QString> &m_entities;
    QHash<QString, qint64> m_sizes;
    QHash<QString, bool> m_open;
};

// Every reference anywhere in the text, also in comments and literals: an overestimate is
// harmless, an underestimate is not.
void checkEntityBudget(const QString &text, const QHash<QString, QString> &entities,
                       const QString &fileName) {
    Expansions expansions(entities);
    qint64 total = 0;
    for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0;
         i = text.indexOf(QLatin1Char('&'), i + 1)) {
        const Ref ref = referenceAt(text, i);
        if (ref.kind != RefKind::Entity || isPredefined(ref.name) ||
            !entities.contains(ref.name.toString()))
            continue;
        total += expansions.of(ref.name.toString());
        if (total > MaxExpandedChars)
            throw FactsFileError::tooMuchEntityText(fileName);
    }
}

// Attribute lists give every matching tag their default attributes, and parameter entities
// could spell such lists in character references the text does not show; with neither, the
// markup the reader sees is the markup the text holds.
void checkDeclarations(const QString &text, const QString &fileName) {
    static const QRegularExpression parameterEntity(QStringLiteral("<!ENTITY[ \\t\\r\\n]+%"));
    if (text.contains(QLatin1String("<!ATTLIST")) || text.contains(parameterEntity))
        throw FactsFileError::unsupportedDeclarations(fileName);
}

// Calls handle(i) for each position outside comments, CDATA sections and processing
// instructions.
template <typename Handler> void forEachMarkupPosition(const QString &text, Handler handle) {
    const QStringView view(text);
    qsizetype i = 0;
    auto skipTo = [&](QStringView end) {
        const qsizetype found = view.indexOf(end, i);
        i = found < 0 ? text.size() : found + end.size();
    };
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('<')) {
            const QStringView rest = view.sliced(i);
            if (rest.startsWith(u"<!--")) {
                skipTo(u"-->");
                continue;
            }
            if (rest.startsWith(u"<![CDATA[")) {
                skipTo(u"]]>");
                continue;
            }
            if (rest.startsWith(u"<?")) {
                skipTo(u"?>");
                continue;
            }
        }
        handle(i);
        ++i;
    }
}

// Counts the attributes of each start tag, also of tags spelled inside entity values.
void checkStartTags(const QString &text, const QString &fileName) {
    bool inTag = false;
    QChar quote;
    int attributes = 0;
    forEachMarkupPosition(text, [&](qsizetype i) {
        const QChar c = text.at(i);
        if (!inTag) {
            if (c == QLatin1Char('<') && i + 1 < text.size() && isNameStart(text.at(i + 1))) {
                inTag = true;
                attributes = 0;
            }
        } else if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('=')) {
            if (++attributes > MaxAttributes)
                throw FactsFileError::tooManyAttributes(fileName, MaxAttributes);
        } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            inTag = false;
        }
    });
}

// A private-use character the text does not hold, or a null character.
QChar unusedPrivateCharacter(const QString &text) {
    constexpr char16_t first = 0xE000, last = 0xF8FF;
    std::vector<bool> used(last - first + 1);
    for (QChar c : text)
        if (c.unicode() >= first && c.unicode() <= last)
            used[c.unicode() - first] = true;
    for (char16_t c = first; c <= last; ++c)
        if (!used[c - first])
            return QChar(c);
    return QChar();
}

// Replaces each '&' outside comments, CDATA sections and processing instructions that starts no
// reference to a character or a known entity with the stand-in. Returns how many were replaced.
int markBareAmpersands(QString &text, const QHash<QString, QString> &entities, QChar standIn) {
    int count = 0;
    QChar *data = text.data(); // detached here, so the positions below are written in place
    qsizetype resumeAt = 0;
    forEachMarkupPosition(text, [&](qsizetype i) {
        if (i < resumeAt || data[i] != QLatin1Char('&') || standIn.isNull())
            return;
        const Ref ref = referenceAt(text, i);
        if (ref.kind == RefKind::Character ||
            (ref.kind == RefKind::Entity &&
             (isPredefined(ref.name) || entities.contains(ref.name.toString())))) {
            resumeAt = ref.end;
            return;
        }
        data[i] = standIn;
        ++count;
    });
    return count;
}

} // namespace

QString Text::restored(QStringView part) const {
    QString result = part.toString();
    if (!ampersand.isNull())
        result.replace(ampersand, QLatin1Char('&'));
    return result;
}

void setUp(QXmlStreamReader &reader) {
    reader.setEntityExpansionLimit(int(EntityExpansionLimit));
}

Text prepare(const QByteArray &bytes, const QString &fileName) {
    if (bytes.size() > MaxFactsFileBytes)
        throw FactsFileError::tooLarge(fileName);
    Text result;
    result.text = decode(bytes, fileName, result.warnings);
    // Before the reader sees any of it.
    checkDeclarations(result.text, fileName);
    checkStartTags(result.text, fileName);
    const QHash<QString, QString> entities = declaredEntities(result.text);
    if (!entities.isEmpty())
        checkEntityBudget(result.text, entities, fileName);

    const QChar standIn = unusedPrivateCharacter(result.text);
    if (markBareAmpersands(result.text, entities, standIn) > 0) {
        result.ampersand = standIn;
        result.warnings.prepend(
            QCoreApplication::translate("velmora::FactsImport",
                                        "'%1' is not well-formed XML: each '&' that starts no "
                                        "entity reference was read as the character itself.")
                .arg(fileName));
    }
    return result;
}

} // namespace velmora::XmlInput
