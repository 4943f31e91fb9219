/*
 * Turns an application's facts into the three YAML files of a winget manifest and reports where
 * the values break the manifest's rules. readInstaller() supplies the hash, size and detected type
 * of the installer file, which write() and checkRules() take beside the facts. Both derive their
 * values through the same helpers, so a value is judged in the form in which it is written.
 * write() itself checks nothing and still builds the files from incomplete facts; checkRules() has
 * to be called separately. An Installer whose bytes is negative stands for a file not read yet,
 * and checkRules() then leaves out what only the file can tell.
 */
#include "interchange/WingetExport.h"

#include "interchange/AppStreamExport.h"
#include "interchange/PadFormat.h"
#include "platform/Errors.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include <openssl/evp.h>
#include <yaml-cpp/yaml.h>

#include <memory>

#include <string>
#include <vector>

namespace velmora::Winget {

namespace {

// Gives the free functions here a translation context, since tr() otherwise needs a class of its
// own.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(WingetExport)
};

// Line numbers of the facts, as facts.text() takes them. write() reads a value by its key, and
// checkRules() also stores the key in each break, so both must use the same number. Values without
// a number of their own, such as the license, are looked up by category name instead.
constexpr int PublisherKey = 1;
constexpr int PublisherUrlKey = 11;
constexpr int NameKey = 25;
constexpr int VersionKey = 26;
constexpr int DownloadKey = 37;
constexpr int PackageUrlKey = 46;
constexpr int ShortDescriptionKey = 51;
constexpr int KeywordsKey = 53;

// One-line values pass through here in write() and in checkRules() alike, so lengths and patterns
// are measured on the text that is written.
QString single(const QString &text) {
    return Pad::oneLine(text);
}

// Text of several lines with LF line breaks, as the manifest holds it.
QString multi(const QString &text) {
    QString out = text.trimmed();
    // The pair has to go first: replacing lone CRs before it would turn "a\r\nb" into "a\n\nb",
    // with an empty line added.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

// The keywords as tags: split at "," or ";", blanks inside a tag made "-", each once.
QStringList tagsOf(const Facts &facts) {
    static const QRegularExpression separator(QStringLiteral("[,;]"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList tags;
    for (const QString &typed : facts.text(KeywordsKey).split(separator)) {
        // Trimming comes before the blanks become hyphens, so " photo editor " gives
        // "photo-editor" and not "-photo-editor-".
        QString tag = typed.trimmed();
        tag.replace(blanks, QStringLiteral("-"));
        // The first spelling wins and the order is kept: "Photo Editor, photo-editor;;raw" gives
        // "Photo-Editor" and "raw". The empty piece between the two semicolons is dropped.
        if (!tag.isEmpty() && !tags.contains(tag, Qt::CaseInsensitive))
            tags << tag;
    }
    return tags;
}

// The words a YAML reader of either version takes for a truth value or for nothing.
bool isReservedWord(const QString &text) {
    // Compared in lower case, so "Yes", "NO" and "True" match too. Without the quotes this leads
    // to, an application named "On" could read back as a truth value.
    static const QStringList words{
        QStringLiteral("y"),    QStringLiteral("n"),     QStringLiteral("yes"),
        QStringLiteral("no"),   QStringLiteral("on"),    QStringLiteral("off"),
        QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("null")};
    return words.contains(text.toLower());
}

// A value for the emitter: plain only when it starts with a letter and is no reserved word, so
// that no reader takes it for a number, a date, a truth value or nothing; double-quoted else.
// The emitter quotes a plain value itself where YAML's syntax needs it (": ", " #", ...).
void emitText(YAML::Emitter &out, const QString &text) {
    // Version "1.10" starts with a digit and is quoted, as a reader could take it for the number
    // 1.1; "x64" stays plain. A first letter outside ASCII is quoted as well, and so is an empty
    // text, which comes out as "" and not as a null.
    bool plain = !text.isEmpty() && text.at(0).isLetter() && text.at(0).unicode() < 128 &&
                 !isReservedWord(text);
    // A line break is below 0x20, so a text of several lines is double-quoted and its breaks are
    // written as escapes.
    for (const QChar c : text)
        plain = plain && c.unicode() >= 0x20;
    // The manipulator holds for the next value only, so it has to be set again for each one.
    if (!plain)
        out << YAML::DoubleQuoted;
    out << Pad::xmlCharactersOnly(text).toStdString();
}

// Builds one manifest file as a block map whose keys stand in the order of the calls. The
// constructor opens the map and bytes() closes it, so bytes() is called once, after the last
// value.
class Map {
public:
    Map() {
        m_out.SetIndent(2);
        m_out << YAML::BeginMap;
    }
    // An empty value leaves out its key altogether, so write() can pass optional facts without
    // testing them first.
    void text(const char *key, const QString &value) {
        if (value.isEmpty())
            return;
        m_out << YAML::Key << key << YAML::Value;
        emitText(m_out, value);
    }
    // No values means no key, rather than a key with an empty sequence.
    void list(const char *key, const QStringList &values) {
        if (values.isEmpty())
            return;
        m_out << YAML::Key << key << YAML::Value << YAML::BeginSeq;
        for (const QString &value : values)
            emitText(m_out, value);
        m_out << YAML::EndSeq;
    }
    // For nested structures that text() and list() cannot write. Whatever sequence or map is
    // opened through it must be closed again before the next text(), or that key would land inside
    // the nested one.
    YAML::Emitter &emitter() { return m_out; }
    QByteArray bytes() {
        m_out << YAML::EndMap;
        return QByteArray(m_out.c_str()) + '\n';
    }

private:
    YAML::Emitter m_out;
};

// Shared by write() and checkRules(), so the length limit applies to the trimmed text with LF
// breaks.
QString releaseNotes(const Facts &facts) {
    return multi(Pad::anotherText(facts, QLatin1String(ChangesLine)));
}

// A missing line gives x64, "ARM64" becomes "arm64", and an unknown name such as "mips" is
// returned as typed so that checkRules() can show it in its message.
QString architecture(const Facts &facts) {
    const QString typed = single(Pad::anotherText(facts, QLatin1String(ArchitectureLine)));
    if (typed.isEmpty())
        return defaultArchitecture();
    // The manifest's own spelling of a name typed in another case.
    for (const QString &known : architectures())
        if (typed.compare(known, Qt::CaseInsensitive) == 0)
            return known;
    return typed;
}

// The group keeps an alternation in the pattern within both anchors. \z is used because $ would
// also match before a line break at the end of the value.
QRegularExpression exactly(const QString &pattern) {
    return QRegularExpression(QLatin1String("\\A(?:") + pattern + QLatin1String(")\\z"));
}

} // namespace

QString defaultLocale() {
    return QStringLiteral("en-US");
}

QString defaultArchitecture() {
    return QStringLiteral("x64");
}

// The spelling here is the one written: architecture() maps other cases onto it, and checkRules()
// then compares exactly.
QStringList architectures() {
    return {QStringLiteral("x86"), QStringLiteral("x64"), QStringLiteral("arm"),
            QStringLiteral("arm64"), QStringLiteral("neutral")};
}

// installerTypeOf() can recognise seven of these. The other five, wix, burn, pwa, portable and
// font, get into a manifest only through the "Installer Type" line.
QStringList installerTypes() {
    return {QStringLiteral("msix"),     QStringLiteral("msi"),      QStringLiteral("appx"),
            QStringLiteral("exe"),      QStringLiteral("zip"),      QStringLiteral("inno"),
            QStringLiteral("nullsoft"), QStringLiteral("wix"),      QStringLiteral("burn"),
            QStringLiteral("pwa"),      QStringLiteral("portable"), QStringLiteral("font")};
}

// Hashes, measures and identifies the file in a single pass, keeping no more than the first
// HeadBytes in memory for the type. The digest context is freed by its pointer also when an
// exception leaves the function.
Installer readInstaller(const QString &fileName) {
    TextFile::Reader reader(fileName);
    // The system's cryptography library hashes with the processor's own instructions where it
    // has them: several times Qt's portable SHA-256, which takes twice as long as sha256sum.
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> hash(EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free);
    if (!hash || EVP_DigestInit_ex(hash.get(), EVP_sha256(), nullptr) != 1)
        throw PlatformError(Texts::tr("The SHA-256 of %1 cannot be worked out").arg(fileName));
    // Large pieces: the hash, not the reads, sets the pace.
    constexpr qint64 piece = 1024 * 1024;
    QByteArray buffer(piece, Qt::Uninitialized);
    QByteArray head;
    Installer installer;
    // Replaces the default of -1, which means that no file was read. An empty file thus ends with
    // 0 and still counts as read in checkRules().
    installer.bytes = 0;
    for (;;) {
        const qint64 got = reader.read(buffer.data(), piece);
        if (got <= 0)
            break;
        EVP_DigestUpdate(hash.get(), buffer.constData(), std::size_t(got));
        // Collects the beginning of the file for installerTypeOf(). With full reads of 1 MiB the
        // first four pieces fill the 4 MiB; after shorter reads the minimum cuts the last piece to
        // what is still needed.
        if (head.size() < HeadBytes)
            head.append(buffer.constData(), qsizetype(std::min(got, HeadBytes - head.size())));
        installer.bytes += got;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(hash.get(), digest, &length) != 1)
        throw PlatformError(Texts::tr("The SHA-256 of %1 cannot be worked out").arg(fileName));
    // SHA-256 gives 32 bytes, hence 64 digits. Upper case is needed because the pattern in
    // checkRules() accepts only A to F.
    installer.sha256 = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex().toUpper());
    installer.fileType = installerTypeOf(head, fileName);
    return installer;
}

QString installerTypeOf(const QByteArray &head, const QString &fileName) {
    // Only the part after the last dot counts, in lower case, so "Tool.1.2.MSIX" gives "msix".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return QStringLiteral("msi");
    // MSIX and APPX packages are zip archives and share this signature, so only the file name can
    // tell them apart. A package renamed to ".zip" is therefore reported as a plain zip.
    if (head.startsWith("PK\x03\x04")) {
        if (suffix == QLatin1String("msix") || suffix == QLatin1String("msixbundle"))
            return QStringLiteral("msix");
        if (suffix == QLatin1String("appx") || suffix == QLatin1String("appxbundle"))
            return QStringLiteral("appx");
        return QStringLiteral("zip");
    }
    // Programs share the "MZ" signature, and the installer kits leave their marks further inside,
    // which is why a long head is searched. A mark beyond the head is not seen, and the result is
    // then "exe".
    if (head.startsWith("MZ")) {
        if (head.contains("NullsoftInst"))
            return QStringLiteral("nullsoft");
        if (head.contains("Inno Setup"))
            return QStringLiteral("inno");
        return QStringLiteral("exe");
    }
    return QString();
}

// Returns an empty text when there is neither a "winget ID" line nor two usable names. The result
// may still break the identifier's rule, for example with a name of over 32 characters, so
// isPackageIdentifier() has to be asked separately.
QString packageIdentifier(const Facts &facts, bool *madeUp) {
    if (madeUp)
        *madeUp = false;
    // A typed identifier is taken without removing forbidden characters, so a mistake in it shows
    // up in checkRules() instead of being changed silently.
    if (const QString given = single(Pad::anotherText(facts, QLatin1String(IdLine))); !given.isEmpty())
        return given;
    // Strips the dots too, so that the one added below is the only separator: "Acme Inc." and
    // "Disk Tool 2.0" give "AcmeInc.DiskTool20".
    const auto part = [](const QString &text) {
        QString out;
        for (const QChar c : single(text))
            if (!c.isSpace() && !QStringLiteral(".\\/:*?\"<>|").contains(c) && c.unicode() >= 0x20)
                out += c;
        return out;
    };
    const QString publisher = part(facts.text(PublisherKey));
    const QString name = part(facts.text(NameKey));
    // Tested after stripping, so a name made only of dots or blanks counts as missing.
    if (publisher.isEmpty() || name.isEmpty())
        return QString();
    if (madeUp)
        *madeUp = true;
    return publisher + QLatin1Char('.') + name;
}

// One part and one to seven more make the two to eight: "Acme.Tool" passes, while "Acme" and
// "Acme..Tool" fail. The total of 128 is a test of its own, since eight parts of 32 with seven
// dots would reach 263.
bool isPackageIdentifier(const QString &identifier) {
    static const QRegularExpression pattern =
        exactly(QStringLiteral("[^.\\s\\\\/:*?\"<>|\\x{01}-\\x{1f}]{1,32}"
                               "(\\.[^.\\s\\\\/:*?\"<>|\\x{01}-\\x{1f}]{1,32}){1,7}"));
    return identifier.size() <= 128 && pattern.match(identifier).hasMatch();
}

// A file detected as "msi" stays "msi" whatever the line says. One detected as "exe", or not
// recognised, takes the line's value, so "Burn" gives "burn". A typed name that is not in the list
// is passed on for checkRules() to report.
QString installerType(const Facts &facts, const Installer &installer) {
    if (!installer.fileType.isEmpty() && installer.fileType != QLatin1String("exe"))
        return installer.fileType;
    const QString typed = single(Pad::anotherText(facts, QLatin1String(InstallerTypeLine)));
    if (!typed.isEmpty()) {
        for (const QString &known : installerTypes())
            if (typed.compare(known, Qt::CaseInsensitive) == 0)
                return known;
        return typed;
    }
    return installer.fileType;
}

// The three files must carry the same identifier and version, so both are worked out once, ahead
// of the first file.
Manifest write(const Facts &facts, const Installer &installer, const Options &options) {
    Manifest manifest;
    manifest.identifier = packageIdentifier(facts);
    const QString version = single(facts.text(VersionKey));
    const QString manifestVersion = QLatin1String(ManifestVersion);

    Map versionFile;
    versionFile.text("PackageIdentifier", manifest.identifier);
    versionFile.text("PackageVersion", version);
    versionFile.text("DefaultLocale", options.locale);
    versionFile.text("ManifestType", QStringLiteral("version"));
    versionFile.text("ManifestVersion", manifestVersion);
    manifest.version = versionFile.bytes();

    Map installerFile;
    installerFile.text("PackageIdentifier", manifest.identifier);
    installerFile.text("PackageVersion", version);
    installerFile.text("InstallerType", installerType(facts, installer));
    installerFile.text("ReleaseDate", AppStream::releaseDate(facts));
    // The manifest holds one installer, written as a sequence of one map. These keys bypass
    // Map::text(), so a missing address or hash is written as "" and not left out.
    YAML::Emitter &out = installerFile.emitter();
    out << YAML::Key << "Installers" << YAML::Value << YAML::BeginSeq << YAML::BeginMap;
    out << YAML::Key << "Architecture" << YAML::Value;
    emitText(out, architecture(facts));
    out << YAML::Key << "InstallerUrl" << YAML::Value;
    emitText(out, single(facts.text(DownloadKey)));
    out << YAML::Key << "InstallerSha256" << YAML::Value;
    emitText(out, installer.sha256);
    // Closes the entry and then the sequence, so that ManifestType below is again a key of the
    // file's top level.
    out << YAML::EndMap << YAML::EndSeq;
    installerFile.text("ManifestType", QStringLiteral("installer"));
    installerFile.text("ManifestVersion", manifestVersion);
    manifest.installer = installerFile.bytes();

    Map localeFile;
    localeFile.text("PackageIdentifier", manifest.identifier);
    localeFile.text("PackageVersion", version);
    localeFile.text("PackageLocale", options.locale);
    localeFile.text("Publisher", single(facts.text(PublisherKey)));
    localeFile.text("PublisherUrl", single(facts.text(PublisherUrlKey)));
    localeFile.text("PackageName", single(facts.text(NameKey)));
    localeFile.text("PackageUrl", single(facts.text(PackageUrlKey)));
    localeFile.text("License", single(Pad::anotherText(facts, QLatin1String(LicenseLine))));
    localeFile.text("ShortDescription", single(facts.text(ShortDescriptionKey)));
    localeFile.text("Description", multi(facts.text(FieldCatalogue::DescriptionKey)));
    localeFile.list("Tags", tagsOf(facts));
    localeFile.text("ReleaseNotes", releaseNotes(facts));
    localeFile.text("ManifestType", QStringLiteral("defaultLocale"));
    localeFile.text("ManifestVersion", manifestVersion);
    manifest.locale = localeFile.bytes();

    // The identifier goes into the names as it is, so it has to pass isPackageIdentifier() before
    // they are used for files. "Acme.Tool" with the default locale gives
    // "Acme.Tool.locale.en-US.yaml".
    manifest.versionName = manifest.identifier + QLatin1String(".yaml");
    manifest.installerName = manifest.identifier + QLatin1String(".installer.yaml");
    manifest.localeName =
        manifest.identifier + QLatin1String(".locale.") + options.locale + QLatin1String(".yaml");
    return manifest;
}

// Collects every break instead of stopping at the first, in the order of the checks below. An
// empty list means that none of these checks found anything.
QList<RuleBreak> checkRules(const Facts &facts, const Installer &installer,
                            const Options &options) {
    QList<RuleBreak> breaks;
    // A value of a line: key, or the category of a line of pages "Another" (key 0).
    struct Field {
        const char *element;
        const char *path;
        int key;
        const char *named;
        QString value;
    };
    // Records a break together with the place to correct it. For a named field the line is looked
    // up by its category; when there is none, the key stays 0 and the category name is passed
    // along instead, so the report can still say which line is meant.
    const auto add = [&](const Field &field, const QString &words, const QString &problem) {
        const int key = field.named ? Pad::anotherLine(facts, QLatin1String(field.named)) : field.key;
        const QString source = key ? lineSourceOf(facts, key)
                               : field.named ? namedLineSource(QLatin1String(field.named))
                                             : QString();
        breaks.append({QLatin1String(field.element), QLatin1String(field.path), field.value, words,
                       source, problem, key,
                       key || !field.named ? QString() : QLatin1String(field.named)});
    };
    // Counts code points and not UTF-16 units, so an emoji outside the basic plane counts as one
    // character. An empty optional value is no break, even where the minimum is 3.
    const auto length = [&](const Field &field, int least, int most, bool required) {
        const qsizetype n = field.value.toUcs4().size();
        const QString words = Texts::tr("%1 to %2 characters").arg(least).arg(most);
        if (n == 0) {
            if (required)
                add(field, words, Texts::tr("required, missing."));
        } else if (n < least) {
            add(field, words, Texts::tr("%1 characters, at least %2.").arg(n).arg(least));
        } else if (n > most) {
            add(field, words, Texts::tr("%1 characters, at most %2.").arg(n).arg(most));
        }
    };
    // Like length(), accepts an empty value unless it is required, so the rules themselves need
    // not allow for one.
    const auto pattern = [&](const Field &field, const QRegularExpression &rule,
                             const QString &words, bool required) {
        if (field.value.isEmpty()) {
            if (required)
                add(field, words, Texts::tr("required, missing."));
        } else if (!rule.match(field.value).hasMatch()) {
            add(field, words, Texts::tr("\"%1\" breaks the rule.").arg(field.value));
        }
    };
    static const QRegularExpression url = exactly(QStringLiteral("[Hh][Tt][Tt][Pp][Ss]?://.+"));
    const QString urlWords = Texts::tr("An http:// or https:// address of at most 2048 characters");
    // The length is tested first, so an address that is too long gives a single break and its
    // whole text is not repeated in the message.
    const auto address = [&](const Field &field, bool required) {
        if (field.value.size() > 2048)
            add(field, urlWords, Texts::tr("%1 characters, at most 2048.").arg(field.value.size()));
        else
            pattern(field, url, urlWords, required);
    };

    const QString identifier = packageIdentifier(facts);
    // Tied to the "winget ID" line even when the identifier was made from the names, since that
    // line overrides them.
    const Field id{"PackageIdentifier", "PackageIdentifier", 0, IdLine, identifier};
    if (identifier.isEmpty())
        add(id, Texts::tr("Publisher.Name"),
            Texts::tr("required, missing: no \"winget ID\" line, and no company and "
                      "application name to make one from."));
    else if (!isPackageIdentifier(identifier))
        add(id,
            Texts::tr("Two to eight parts separated by \".\", each of 1 to 32 characters and none "
                      "of them a blank or \\ / : * ? \" < > |"),
            Texts::tr("\"%1\" breaks the rule.").arg(identifier));

    static const QRegularExpression versionRule =
        exactly(QStringLiteral("[^\\\\/:*?\"<>|\\x{01}-\\x{1f}]{1,128}"));
    pattern({"PackageVersion", "PackageVersion", VersionKey, nullptr, single(facts.text(VersionKey))},
            versionRule,
            Texts::tr("At most 128 characters, none of them \\ / : * ? \" < > |"), true);
    static const QRegularExpression localeRule = exactly(QStringLiteral(
        "([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*"));
    // The locale comes from the options and not from a fact, so this break names no line. The
    // pattern sets no limit on the number of subtags; the bound of 20 characters does.
    if (options.locale.size() > 20 || !localeRule.match(options.locale).hasMatch())
        breaks.append({QStringLiteral("PackageLocale"), QStringLiteral("PackageLocale"),
                       options.locale, Texts::tr("A language tag such as en-US"), QString(),
                       Texts::tr("\"%1\" breaks the rule.").arg(options.locale), 0, QString()});

    length({"Publisher", "Publisher", PublisherKey, nullptr, single(facts.text(PublisherKey))},
           2, 256, true);
    length({"PackageName", "PackageName", NameKey, nullptr, single(facts.text(NameKey))}, 2, 256,
           true);
    length({"License", "License", 0, LicenseLine, single(Pad::anotherText(facts, QLatin1String(LicenseLine)))}, 3, 512,
           true);
    length({"ShortDescription", "ShortDescription", ShortDescriptionKey, nullptr,
            single(facts.text(ShortDescriptionKey))},
           3, 256, true);
    length({"Description", "Description", FieldCatalogue::DescriptionKey, nullptr,
            multi(facts.text(FieldCatalogue::DescriptionKey))},
           3, 10000, false);
    length({"ReleaseNotes", "ReleaseNotes", 0, ChangesLine, releaseNotes(facts)}, 1, 10000, false);
    address({"PublisherUrl", "PublisherUrl", PublisherUrlKey, nullptr,
             single(facts.text(PublisherUrlKey))},
            false);
    address({"PackageUrl", "PackageUrl", PackageUrlKey, nullptr, single(facts.text(PackageUrlKey))},
            false);
    address({"InstallerUrl", "Installers/InstallerUrl", DownloadKey, nullptr,
             single(facts.text(DownloadKey))},
            true);

    const QStringList tags = tagsOf(facts);
    // Each tag that is too long gets its own break, while too many tags give one break that shows
    // the keywords as typed.
    for (const QString &tag : tags)
        if (tag.toUcs4().size() > 40)
            add({"Tags", "Tags", KeywordsKey, nullptr, tag}, Texts::tr("At most 40 characters a tag"),
                Texts::tr("\"%1\" has %2 characters, at most 40.").arg(tag).arg(tag.toUcs4().size()));
    if (tags.size() > 16)
        add({"Tags", "Tags", KeywordsKey, nullptr, facts.text(KeywordsKey)},
            Texts::tr("At most 16 tags"), Texts::tr("%1 tags, at most 16.").arg(tags.size()));

    // write() leaves the date out when releaseDate() returns nothing, so a typed date that cannot
    // be used would vanish without notice. A fact left empty is fine, as the date is optional.
    if (const QString dateText = single(facts.text(35));
        !dateText.isEmpty() && AppStream::releaseDate(facts).isEmpty())
        add({"ReleaseDate", "ReleaseDate", 35, nullptr, dateText}, Texts::tr("A date: YYYY-MM-DD"),
            Texts::tr("\"%1\" is no whole date (YYYY-MM-DD).").arg(dateText));

    const QString arch = architecture(facts);
    // A missing line never ends up here, because architecture() has already replaced it with the
    // default.
    if (!architectures().contains(arch))
        add({"Architecture", "Installers/Architecture", 0, ArchitectureLine, arch},
            Texts::tr("One of %1").arg(architectures().join(QLatin1String(", "))),
            Texts::tr("\"%1\" is not in the list.").arg(arch));
    const QString type = installerType(facts, installer);
    const QString typeWords = Texts::tr("One of %1").arg(installerTypes().join(QLatin1String(", ")));
    const Field typeField{"InstallerType", "InstallerType", 0, InstallerTypeLine, type};
    // At most one of these breaks is added. An empty type counts only once the file has been read,
    // because before that the file may still supply it. "zip" is in the list and passes the first
    // test, so it needs a branch of its own.
    if (!type.isEmpty() && !installerTypes().contains(type))
        add(typeField, typeWords, Texts::tr("\"%1\" is not in the list.").arg(type));
    else if (type.isEmpty() && installer.bytes >= 0)
        add(typeField, typeWords,
            Texts::tr("required, missing: the installer file does not tell its type."));
    else if (type == QLatin1String("zip"))
        add(typeField, typeWords,
            Texts::tr("a zip file needs the installer inside it named (NestedInstallerType, "
                      "NestedInstallerFiles), which the manifest does not hold: publish the "
                      "installer itself."));
    // Before the file is read the hash is empty, which is not yet a mistake in the facts.
    if (installer.bytes >= 0) {
        static const QRegularExpression sha = exactly(QStringLiteral("[A-F0-9]{64}"));
        if (!sha.match(installer.sha256).hasMatch())
            breaks.append({QStringLiteral("InstallerSha256"),
                           QStringLiteral("Installers/InstallerSha256"), installer.sha256,
                           Texts::tr("64 hexadecimal digits"), QString(),
                           Texts::tr("\"%1\" breaks the rule.").arg(installer.sha256), 0,
                           QString()});
    }
    return breaks;
}

// Returns one note or none. An identifier from the "winget ID" line needs no note, as it does not
// change with the names.
QStringList notes(const Facts &facts) {
    bool madeUp = false;
    const QString identifier = packageIdentifier(facts, &madeUp);
    if (!madeUp)
        return {};
    return {Texts::tr("The winget identifier %1 is made from the company's and the application's "
                      "names; a line of page Another named \"%2\" keeps it when either changes")
                .arg(identifier, QLatin1String(IdLine))};
}

} // namespace velmora::Winget
