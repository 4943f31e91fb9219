/*
 * Turns the facts of an application into AppStream metainfo XML and checks them against its rules.
 * Texts pass through small cleaning helpers first, and componentId, projectLicense, blocksOf and
 * releaseDate are shared by writing and checking, so both judge the same values. write builds a
 * whole document, while addRelease only locates positions in an existing one and splices in text
 * made by the same writeRelease. Neither write nor addRelease calls checkRules, so a caller that
 * wants broken rules reported has to ask for them. No state is kept between calls.
 */
#include "interchange/AppStreamExport.h"

#include "interchange/FactsFileError.h"
#include "interchange/PadFormat.h"
#include "interchange/XmlInput.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <QUrl>
#include <QVersionNumber>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

namespace velmora::AppStream {

namespace {

// Gives the free functions below a tr() with the translation context "AppStreamExport", since they
// belong to no QObject.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(AppStreamExport)
};

// Numbers of the fact lines. Apart from 11, which feeds only the made-up component ID, they have
// to agree with the table of the AppStream reader, or a written file would read back into other
// lines.
constexpr int NameKey = 25;
constexpr int VersionKey = 26;
constexpr int DateKey = 35;
constexpr int DeveloperKey = 1;
constexpr int CompanyHomeKey = 11;
constexpr int ScreenshotKey = 45;
constexpr int HomePageKey = 46;
constexpr int SummaryKey = 51;

// One line, ready for XML.
QString single(const QString &text) {
    return Pad::xmlCharactersOnly(Pad::oneLine(text));
}

// A part of a component ID: letters, digits and "_" ("-" becomes "_"), never a digit first.
QString idPart(const QString &text) {
    // Characters outside the allowed set are dropped, not replaced: "Tool Box 2" gives "ToolBox2",
    // and a text without a single ASCII letter, digit, "-" or "_" gives an empty part, which
    // componentId has to handle.
    QString part;
    for (const QChar c : text) {
        if (c == QLatin1Char('-') || c == QLatin1Char('_'))
            part += QLatin1Char('_');
        else if (c.unicode() < 128 && c.isLetterOrNumber())
            part += c;
    }
    // "7tools" becomes "_7tools", because isComponentId lets no part start with a digit.
    if (!part.isEmpty() && part.at(0).isDigit())
        part.prepend(QLatin1Char('_'));
    return part;
}

// A block of a description: a paragraph, or the items of a list.
struct Block {
    bool list = false;
    // Exactly one text for a paragraph, one or more for a list. It is never left empty, as
    // writeBlocks takes the first item of a paragraph without looking.
    QStringList items;
};

// Each line of the text a paragraph; lines starting with "- " or "* " the items of a list,
// which an empty line or a paragraph ends.
QList<Block> blocksOf(const QString &text) {
    QString lf = text;
    // The pairs have to go before the lone "\r". The other way round "\r\n" would become two line
    // breaks, and the empty line between them would end a list after each item.
    lf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lf.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QList<Block> blocks;
    bool listOpen = false;
    for (const QString &raw : lf.split(QLatin1Char('\n'))) {
        // Leading blanks go before the list marker is looked for, so an indented "  - item" is a
        // list item too.
        const QString line = Pad::xmlCharactersOnly(raw).simplified();
        if (line.isEmpty()) {
            listOpen = false;
            continue;
        }
        // The lines "A", "- x", "- y", "B" give three blocks: the paragraph A, a list of x and y,
        // the paragraph B.
        if (line.startsWith(QLatin1String("- ")) || line.startsWith(QLatin1String("* "))) {
            const QString item = line.mid(2).trimmed();
            if (item.isEmpty())
                continue;
            if (!listOpen)
                blocks.append(Block{true, {}});
            // While listOpen is true the last block is a list, because adding a paragraph clears
            // the flag; otherwise items could land in a paragraph.
            blocks.last().items << item;
            listOpen = true;
        } else {
            blocks.append(Block{false, {line}});
            listOpen = false;
        }
    }
    return blocks;
}

// Writes only the blocks; the caller opens and closes the description element around them.
void writeBlocks(QXmlStreamWriter &writer, const QList<Block> &blocks) {
    for (const Block &block : blocks) {
        if (!block.list) {
            writer.writeTextElement(QStringLiteral("p"), block.items.constFirst());
            continue;
        }
        writer.writeStartElement(QStringLiteral("ul"));
        for (const QString &item : block.items)
            writer.writeTextElement(QStringLiteral("li"), item);
        writer.writeEndElement();
    }
}

// The words PAD and download sites use for a licence that is no free one: AppStream names every
// such licence LicenseRef-proprietary.
bool isProprietaryWord(const QString &text) {
    static const QStringList words{
        QStringLiteral("freeware"), QStringLiteral("shareware"),  QStringLiteral("commercial"),
        QStringLiteral("proprietary"), QStringLiteral("demo"),    QStringLiteral("trial"),
        QStringLiteral("adware"),   QStringLiteral("data only"),  QStringLiteral("donationware")};
    // The whole text has to be one of the words, whatever its case and spacing: "Data  Only"
    // matches, "freeware for home use" does not and goes on as typed.
    return words.contains(text.simplified().toLower());
}

// The licence line as AppStream writes it: an SPDX expression as typed, a word for a licence
// that is no free one as LicenseRef-proprietary.
QString projectLicense(const Facts &facts) {
    // An empty line is no word of the list, so it comes back empty, and write then leaves the
    // element out.
    const QString typed = single(Pad::anotherText(facts, QLatin1String(LicenseLine)));
    return isProprietaryWord(typed) ? QStringLiteral("LicenseRef-proprietary") : typed;
}

// Whether the text is made like an SPDX licence expression: identifiers (letters, digits, ".",
// "-", an optional "+") joined by AND, OR and WITH, with parentheses. Which identifiers SPDX
// lists is the validator's to say.
bool isSpdxExpression(const QString &text) {
    static const QRegularExpression identifier(
        QStringLiteral("\\A[A-Za-z0-9][A-Za-z0-9.\\-]*\\+?\\z"));
    QString spaced = text;
    // Blanks around the parentheses make each one a token of its own: "(MIT OR FTL)" splits into
    // "(", "MIT", "OR", "FTL", ")".
    spaced.replace(QLatin1Char('('), QLatin1String(" ( ")).replace(QLatin1Char(')'), QLatin1String(" ) "));
    const QStringList tokens = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // True where an identifier or "(" has to come next, false where an operator or ")" may. "MIT
    // FTL" fails at its second identifier, and "MIT OR" fails at the end because an identifier is
    // still wanted.
    bool wantIdentifier = true;
    int depth = 0;
    for (const QString &token : tokens) {
        if (token == QLatin1String("(")) {
            if (!wantIdentifier)
                return false;
            ++depth;
        } else if (token == QLatin1String(")")) {
            // A ")" right after "(" or an operator is refused, which rules out "()", and a depth
            // below zero means it closes nothing, as in "MIT)".
            if (wantIdentifier || --depth < 0)
                return false;
        } else if (token == QLatin1String("AND") || token == QLatin1String("OR") ||
                   token == QLatin1String("WITH")) {
            if (wantIdentifier)
                return false;
            wantIdentifier = true;
        } else {
            // Operators are matched in capitals only, so the "or" of "MIT or FTL" arrives here as
            // an identifier in the wrong place and is refused.
            if (!wantIdentifier || !identifier.match(token).hasMatch())
                return false;
            wantIdentifier = false;
        }
    }
    // The token check matters for an empty text, and the depth check for an unclosed "(MIT".
    return !tokens.isEmpty() && !wantIdentifier && depth == 0;
}

bool isComponentId(const QString &id) {
    // The group repeated at least twice after the first part asks for three parts:
    // "org.example.Tool" passes, "example.Tool" does not.
    static const QRegularExpression rdns(QStringLiteral(
        "\\A[A-Za-z_][A-Za-z0-9_\\-]*(\\.[A-Za-z_][A-Za-z0-9_\\-]*){2,}\\z"));
    return rdns.match(id).hasMatch();
}

// Used for new files and for splicing, so a release has the same form in both. The version
// attribute is written without a test here; write makes sure of a version before it calls.
void writeRelease(QXmlStreamWriter &writer, const Facts &facts) {
    writer.writeStartElement(QStringLiteral("release"));
    writer.writeAttribute(QStringLiteral("version"), single(facts.text(VersionKey)));
    // A date that is not whole comes back empty from releaseDate and drops the attribute instead
    // of writing half a date.
    if (const QString date = releaseDate(facts); !date.isEmpty())
        writer.writeAttribute(QStringLiteral("date"), date);
    if (const QList<Block> changes = blocksOf(Pad::anotherText(facts, QLatin1String(ChangesLine))); !changes.isEmpty()) {
        writer.writeStartElement(QStringLiteral("description"));
        writeBlocks(writer, changes);
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

// For a fact that has a numbered line: the key goes into the break and the name of the line stays
// empty.
RuleBreak missing(const Facts &facts, const char *element, int key, const QString &words) {
    const QString name = QLatin1String(element);
    return {name, QStringLiteral("component/") + name, QString(), words,
            lineSourceOf(facts, key), Texts::tr("required, missing."), key, QString()};
}

// For a fact that lives in a line found by its name: as that line does not exist yet, the key is 0
// and the name says which line to add.
RuleBreak missingNamed(const char *element, const char *line, const QString &words) {
    const QString name = QLatin1String(element);
    return {name,
            QStringLiteral("component/") + name,
            QString(),
            words,
            namedLineSource(QLatin1String(line)),
            Texts::tr("required, missing."),
            0,
            QLatin1String(line)};
}

// ---- the release spliced into a file ----

// The blanks between the start of the line and position, or nothing when the line holds
// anything else before it.
QString indentBefore(const QString &text, qsizetype position) {
    // An empty result has two meanings, a tag at the very start of its line and a tag with
    // something else before it. For "  <release>" it is two blanks, for "<releases><release>"
    // nothing.
    qsizetype start = position;
    while (start > 0 && (text.at(start - 1) == QLatin1Char(' ') || text.at(start - 1) == QLatin1Char('\t')))
        --start;
    if (start > 0 && text.at(start - 1) != QLatin1Char('\n'))
        return QString();
    return text.mid(start, position - start);
}

// The start of the tag that ends at end: its "<" (no "<" stands inside a tag).
qsizetype tagStart(const QString &text, qsizetype end) {
    return text.lastIndexOf(QLatin1Char('<'), end - 1);
}

// The release element in the file's layout: its children indented by unit more than indent.
QString releaseText(const Facts &facts, const QString &indent, const QString &unit,
                    const QString &newline) {
    // The first line comes back without an indent, since the caller inserts it where one already
    // stands or adds it; each later line gets newline and indent in front of what the writer
    // indented.
    QString out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    const bool tabs = unit.startsWith(QLatin1Char('\t'));
    // QXmlStreamWriter takes a positive number as blanks and a negative one as tabs, so one tab is
    // passed as -1.
    writer.setAutoFormattingIndent(tabs ? -int(unit.size()) : int(unit.size()));
    writeRelease(writer, facts);
    const QStringList lines = out.trimmed().split(QLatin1Char('\n'));
    return lines.join(newline + indent);
}

// A half-open range of offsets into the text of the file, so end - start is its length; -1 means
// not met yet.
struct Span {
    qsizetype start = -1; // the "<" of the start tag
    qsizetype end = -1;   // past the end tag
};

} // namespace

QString defaultMetadataLicense() {
    return QStringLiteral("CC0-1.0");
}

// checkRules compares with these exactly, case included. The default licence has to stay among
// them, or options nobody touched would break a rule.
QStringList metadataLicenses() {
    return {QStringLiteral("CC0-1.0"),      QStringLiteral("CC-BY-3.0"),
            QStringLiteral("CC-BY-4.0"),    QStringLiteral("CC-BY-SA-3.0"),
            QStringLiteral("CC-BY-SA-4.0"), QStringLiteral("GFDL-1.1"),
            QStringLiteral("GFDL-1.2"),     QStringLiteral("GFDL-1.3"),
            QStringLiteral("BSL-1.0"),      QStringLiteral("FTL"),
            QStringLiteral("FSFAP"),        QStringLiteral("MIT"),
            QStringLiteral("0BSD")};
}

QString componentId(const Facts &facts, bool *madeUp) {
    if (madeUp)
        *madeUp = false;
    // A given ID is returned as typed, even when it is no valid one; checkRules is where its form
    // is judged.
    if (const QString given = single(Pad::anotherText(facts, QLatin1String(IdLine))); !given.isEmpty())
        return given;
    const QString address = single(facts.text(CompanyHomeKey));
    // fromUserInput also takes an address typed without its scheme. EncodeUnicode asks for the
    // ASCII form of an international host name, as idPart would drop the other letters and leave a
    // shortened or empty part.
    QString host = QUrl::fromUserInput(address).host(QUrl::EncodeUnicode).toLower();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    QStringList parts;
    // Prepending turns the order round: "zorvel.example" gives the parts "example", "zorvel", and
    // the name is added last.
    for (const QString &label : host.split(QLatin1Char('.'), Qt::SkipEmptyParts))
        if (const QString part = idPart(label); !part.isEmpty())
            parts.prepend(part);
    const QString name = idPart(single(facts.text(NameKey)));
    if (parts.isEmpty() || name.isEmpty())
        return QString();
    // Set only once both host and name have given something, so an empty result never counts as
    // made up.
    if (madeUp)
        *madeUp = true;
    return parts.join(QLatin1Char('.')) + QLatin1Char('.') + name;
}

QString releaseDate(const Facts &facts) {
    // A part that is empty or no number becomes 0 through toInt, and QDate refuses that as it
    // refuses 30 February, so only a real calendar day gets through.
    const Pad::DateParts parts = Pad::dateParts(facts.text(DateKey));
    const QDate date(parts.year.toInt(), parts.month.toInt(), parts.day.toInt());
    if (parts.day.isEmpty() || !date.isValid())
        return QString();
    return date.toString(Qt::ISODate);
}

QByteArray write(const Facts &facts, const Options &options) {
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("component"));
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("desktop-application"));
    // Leaves out an element without text, so the calls below need no test of their own.
    const auto element = [&writer](const char *name, const QString &text) {
        if (!text.isEmpty())
            writer.writeTextElement(QLatin1String(name), text);
    };
    // The type attribute has to be written between the start tag and the text, which
    // writeTextElement leaves no room for.
    const auto url = [&writer](const char *type, const QString &address) {
        if (address.isEmpty())
            return;
        writer.writeStartElement(QStringLiteral("url"));
        writer.writeAttribute(QStringLiteral("type"), QLatin1String(type));
        writer.writeCharacters(address);
        writer.writeEndElement();
    };
    const QString id = componentId(facts);
    element("id", id);
    element("metadata_license", single(options.metadataLicense));
    element("project_license", projectLicense(facts));
    element("name", single(facts.text(NameKey)));
    element("summary", single(facts.text(SummaryKey)));
    if (const QList<Block> blocks = blocksOf(facts.text(FieldCatalogue::DescriptionKey));
        !blocks.isEmpty()) {
        writer.writeStartElement(QStringLiteral("description"));
        writeBlocks(writer, blocks);
        writer.writeEndElement();
    }
    if (!id.isEmpty()) {
        // Software centres start the program and find its icon through its desktop entry.
        writer.writeStartElement(QStringLiteral("launchable"));
        writer.writeAttribute(QStringLiteral("type"), QStringLiteral("desktop-id"));
        writer.writeCharacters(id + QLatin1String(".desktop"));
        writer.writeEndElement();
    }
    element("developer_name", single(facts.text(DeveloperKey)));
    url("homepage", single(facts.text(HomePageKey)));
    url("bugtracker", single(Pad::anotherText(facts, QLatin1String(BugTrackerLine))));
    url("help", single(Pad::anotherText(facts, QLatin1String(HelpLine))));
    url("donation", single(Pad::anotherText(facts, QLatin1String(DonationLine))));
    url("vcs-browser", single(Pad::anotherText(facts, QLatin1String(SourceCodeLine))));
    if (const QString shot = single(facts.text(ScreenshotKey)); !shot.isEmpty()) {
        writer.writeStartElement(QStringLiteral("screenshots"));
        writer.writeStartElement(QStringLiteral("screenshot"));
        // The reader prefers the screenshot marked default to the first one, so this one is still
        // read back if others are put before it.
        writer.writeAttribute(QStringLiteral("type"), QStringLiteral("default"));
        writer.writeTextElement(QStringLiteral("image"), shot);
        writer.writeEndElement();
        writer.writeEndElement();
    }
    // Without a version there is no release at all, so a date or changes text alone is not
    // written.
    if (!single(facts.text(VersionKey)).isEmpty()) {
        writer.writeStartElement(QStringLiteral("releases"));
        writeRelease(writer, facts);
        writer.writeEndElement();
    }
    // The attribute has to follow at once: the writer keeps the empty tag open only until
    // something else is written.
    writer.writeEmptyElement(QStringLiteral("content_rating"));
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("oars-1.1"));
    // Also closes the component element, which has no end call of its own.
    writer.writeEndDocument();
    return bytes;
}

// Collects the breaks and goes on after each one, so a single run reports them together; an empty
// list means none was found.
QList<RuleBreak> checkRules(const Facts &facts, const Options &options) {
    QList<RuleBreak> breaks;
    const QString idWords =
        Texts::tr("A reverse-DNS name of three parts or more: letters, digits, \"_\" and \"-\", "
                  "no part starting with a digit");
    // An ID line that exists is judged as typed. Only without one does it matter whether an ID can
    // be made from home page and name.
    if (const int idKey = Pad::anotherLine(facts, QLatin1String(IdLine)); idKey) {
        const QString id = single(facts.text(idKey));
        if (!isComponentId(id))
            breaks.append({QStringLiteral("id"), QStringLiteral("component/id"), id, idWords,
                           lineSourceOf(facts, idKey),
                           Texts::tr("\"%1\" is no reverse-DNS name.").arg(id), idKey,
                           QString()});
    } else if (componentId(facts).isEmpty()) {
        // The general "required, missing" is replaced, because adding the line is not the only way
        // to get an ID.
        RuleBreak rule = missingNamed("id", IdLine, idWords);
        rule.problem = Texts::tr("required, missing: no \"AppStream ID\" line, and no company "
                                 "home page and name to make one from.");
        breaks.append(rule);
    }
    const QString textWords = Texts::tr("A text of one line");
    if (single(facts.text(NameKey)).isEmpty())
        breaks.append(missing(facts, "name", NameKey, textWords));
    if (single(facts.text(SummaryKey)).isEmpty())
        breaks.append(missing(facts, "summary", SummaryKey, textWords));
    // Tested on the blocks, as write does, so a description of nothing but blank lines counts as
    // missing.
    if (blocksOf(facts.text(FieldCatalogue::DescriptionKey)).isEmpty())
        breaks.append(missing(facts, "description", FieldCatalogue::DescriptionKey,
                              Texts::tr("Paragraphs, and lists of lines starting with \"- \"")));

    const QString licenseWords =
        Texts::tr("An SPDX licence expression (MIT, GPL-3.0-or-later, LicenseRef-proprietary)");
    if (const int licenseKey = Pad::anotherLine(facts, QLatin1String(LicenseLine)); !licenseKey) {
        breaks.append(missingNamed("project_license", LicenseLine, licenseWords));
    } else if (const QString license = projectLicense(facts); !isSpdxExpression(license)) {
        breaks.append({QStringLiteral("project_license"), QStringLiteral("component/project_license"),
                       license, licenseWords, lineSourceOf(facts, licenseKey),
                       Texts::tr("\"%1\" is no SPDX licence expression.").arg(license),
                       licenseKey, QString()});
    }
    // This value comes from the options, not from a line of the facts, so the break has no source,
    // key 0 and no line name.
    if (const QString metadata = single(options.metadataLicense);
        !metadataLicenses().contains(metadata))
        breaks.append({QStringLiteral("metadata_license"),
                       QStringLiteral("component/metadata_license"), metadata,
                       Texts::tr("One of %1").arg(metadataLicenses().join(QLatin1String(", "))),
                       QString(),
                       metadata.isEmpty()
                           ? Texts::tr("required, missing.")
                           : Texts::tr("\"%1\" is not a licence AppStream takes for a metainfo "
                                       "file.")
                                 .arg(metadata),
                       0, QString()});

    if (single(facts.text(VersionKey)).isEmpty())
        breaks.append(missing(facts, "release", VersionKey, Texts::tr("The version released")));
    const QString dateText = single(facts.text(DateKey));
    if (dateText.isEmpty()) {
        breaks.append(missing(facts, "release", DateKey, Texts::tr("A date: YYYY-MM-DD")));
    } else if (releaseDate(facts).isEmpty()) {
        breaks.append({QStringLiteral("release"), QStringLiteral("component/releases/release"),
                       dateText, Texts::tr("A date: YYYY-MM-DD"), lineSourceOf(facts, DateKey),
                       Texts::tr("\"%1\" is no whole date (YYYY-MM-DD).").arg(dateText), DateKey,
                       QString()});
    }
    return breaks;
}

QStringList notes(const Facts &facts) {
    bool madeUp = false;
    const QString id = componentId(facts, &madeUp);
    if (!madeUp)
        return {};
    return {Texts::tr("The AppStream ID %1 is made from the company's home page and the "
                      "application's name; a line of page Another named \"%2\" keeps it when "
                      "either changes")
                .arg(id, QLatin1String(IdLine))};
}

QByteArray addRelease(const QByteArray &existing, const QString &fileName, const Facts &facts,
                      bool *replaced) {
    // Set before anything can throw, so the caller finds a definite value even after an exception.
    if (replaced)
        *replaced = false;
    // Decoding would put replacement characters in place of invalid bytes, and encoding the text
    // again at the end would write them into the author's file.
    if (!QUtf8StringView(existing).isValidUtf8())
        throw PlatformError(
            Texts::tr("%1 is not UTF-8 and is left as it is").arg(fileName));
    // The limits of every XML file read; the file itself is read below as it stands.
    XmlInput::prepare(existing, fileName);
    const QString text = QString::fromUtf8(existing);
    const qsizetype skip = text.startsWith(QChar(0xFEFF)) ? 1 : 0;

    QXmlStreamReader reader(text.mid(skip));
    XmlInput::setUp(reader);
    int depth = 0;
    bool rootSeen = false;
    Span releases, component;
    bool releasesEmptyTag = false;
    qsizetype releasesStartEnd = -1; // past the ">" of <releases>
    QList<Span> children;
    Span child;
    QString childVersion;
    std::optional<Span> sameVersion;
    QList<QVersionNumber> versions; // of the children, in order
    const QString version = single(facts.text(VersionKey));
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        // The position just past the token, counted in text. The spans rest on it, and tagStart
        // looks back from it to the opening "<".
        const qsizetype offset = reader.characterOffset() + skip;
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                // Any other root element ends the work at once, before anything is changed.
                if (reader.name() != QLatin1String("component"))
                    throw FactsFileError::notFactsFile(fileName);
                rootSeen = true;
                component.start = tagStart(text, offset);
            } else if (depth == 2 && reader.name() == QLatin1String("releases") &&
                       releases.start < 0) {
                // Only the first <releases> directly under the component counts; a second one is
                // ignored.
                releases.start = tagStart(text, offset);
                releasesStartEnd = offset;
            } else if (depth == 3 && releasesStartEnd >= 0 && releases.end < 0 &&
                       reader.name() == QLatin1String("release")) {
                child.start = tagStart(text, offset);
                childVersion = reader.attributes().value(QLatin1String("version")).toString().trimmed();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // child.start is set only by a <release>, so the end of another element at this depth
            // is passed over.
            if (depth == 3 && child.start >= 0) {
                child.end = offset;
                // Versions are the same only when their texts are: "1.0" and "1.0.0" are two
                // releases. Of several that match, the first is the one replaced.
                if (!sameVersion && !version.isEmpty() && childVersion == version)
                    sameVersion = child;
                children.append(child);
                // fromString reads the leading numbers only: "2.0-beta" counts as 2.0, and a text
                // without a number at its start gives a null version.
                versions.append(QVersionNumber::fromString(childVersion));
                child = Span();
            } else if (depth == 2 && releasesStartEnd >= 0 && releases.end < 0) {
                releases.end = offset;
                // For <releases/> the start and end tokens finish at the same offset;
                // <releases></releases> has two tags and is handled further down.
                releasesEmptyTag = offset == releasesStartEnd;
            } else if (depth == 1) {
                component.end = offset;
            }
            // Lowered only after the end tag was handled, so an element sees the same depth at its
            // start and its end.
            --depth;
        }
    }
    // atEnd is also true after an error, so a broken file leaves the loop like a finished one and
    // has to be told apart here, before any edit.
    if (reader.hasError())
        throw FactsFileError::badXml(fileName, reader.lineNumber(), reader.columnNumber(),
                                     reader.errorString());
    if (!rootSeen)
        throw FactsFileError::notFactsFile(fileName);

    // The spans belong to text, which stays unchanged. One replace or insert is made in out on
    // each path, so no offset has to be moved.
    QString out = text;
    // The file's own line breaks.
    const QString nl = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n")
                                                              : QStringLiteral("\n");
    // The indent of the component's children, and one step of the file's indent.
    const QString childIndent =
        releases.start >= 0 ? indentBefore(text, releases.start) : QStringLiteral("  ");
    QString unit = QStringLiteral("  ");
    if (!children.isEmpty()) {
        const QString first = indentBefore(text, children.constFirst().start);
        // With <releases> at two blanks and its first release at six, the step is four. A release
        // indented no deeper, or with other characters, says nothing about the step, and two
        // blanks stay.
        if (first.size() > childIndent.size() && first.startsWith(childIndent))
            unit = first.mid(childIndent.size());
    } else if (childIndent.startsWith(QLatin1Char('\t'))) {
        unit = QStringLiteral("\t");
    }
    const QString releaseIndent = childIndent + unit;
    const QString release = releaseText(facts, releaseIndent, unit, nl);

    if (!children.isEmpty()) {
        // The whole old element goes, including what was added to it by hand, such as translated
        // changes.
        if (sameVersion) {
            // The release of the same version stands where it stood, made anew.
            out.replace(sameVersion->start, sameVersion->end - sameVersion->start, release);
        } else {
            // Newest first: before the first release of a lower version (the top for a new
            // version), else after the last.
            const QVersionNumber mine = QVersionNumber::fromString(version);
            qsizetype at = -1;
            // For 2.1 among 3.0, 2.0, 1.0 the search stops at 2.0 and the release goes between 3.0
            // and 2.0. A version that does not start with a number cannot be ordered and goes to
            // the top.
            for (qsizetype i = 0; i < children.size() && at < 0; ++i)
                if (mine.isNull() || QVersionNumber::compare(mine, versions.at(i)) >= 0)
                    at = i;
            if (at >= 0) {
                const qsizetype start = children.at(at).start;
                // The new release takes over the indent already standing at this place, and the
                // one pushed down gets a copy of it.
                out.insert(start, release + nl + indentBefore(text, start));
            } else {
                const Span last = children.constLast();
                // Each listed version is higher, so the release goes on a line of its own after
                // the last, indented like it.
                out.insert(last.end, nl + indentBefore(text, last.start) + release);
            }
        }
        if (replaced)
            *replaced = bool(sameVersion);
    } else if (releases.start >= 0 && releasesEmptyTag) {
        // The empty tag has no inside to insert into, so a pair of tags takes its place.
        out.replace(releases.start, releases.end - releases.start,
                    QLatin1String("<releases>") + nl + releaseIndent + release + nl + childIndent +
                        QLatin1String("</releases>"));
    } else if (releases.start >= 0) {
        const QString inside = text.mid(releasesStartEnd, tagStart(text, releases.end) - releasesStartEnd);
        QString added = nl + releaseIndent + release;
        // When both tags stand on one line, the end tag needs a line break and indent of its own.
        // Otherwise the white space already before it serves.
        if (!inside.contains(QLatin1Char('\n')))
            added += nl + childIndent;
        out.insert(releasesStartEnd, added);
    } else {
        // No releases yet: a list of its own, the last child of the component.
        const qsizetype close = tagStart(text, component.end);
        const QString closeIndent = indentBefore(text, close);
        QString indent = QStringLiteral("  ");
        // The indent of the component's first child, when it has one on a line of its own.
        static const QRegularExpression firstChild(QStringLiteral("\\n([ \\t]*)<[A-Za-z_]"));
        if (const auto m = firstChild.match(text, component.start); m.hasMatch() &&
                                                                    m.capturedStart() < close)
            indent = m.captured(1);
        const QString step = indent.startsWith(QLatin1Char('\t')) ? QStringLiteral("\t")
                                                                    : QStringLiteral("  ");
        const QString block = indent + QLatin1String("<releases>") + nl + indent + step +
                              releaseText(facts, indent + step, step, nl) + nl + indent +
                              QLatin1String("</releases>") + nl;
        // With the end tag on its own line, the block goes in before that line's indent, which so
        // stays with the end tag. Otherwise a line break has to come first to part the block from
        // what precedes it.
        if (close - closeIndent.size() > 0 &&
            text.at(close - closeIndent.size() - 1) == QLatin1Char('\n'))
            out.insert(close - closeIndent.size(), block);
        else
            out.insert(close, nl + block);
    }
    return out.toUtf8();
}

} // namespace velmora::AppStream
