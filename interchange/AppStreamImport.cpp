#include "interchange/Readers.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <array>

namespace velmora::Readers {

namespace {

struct Source {
    const char *name;  // what the reader gathers, see AppStreamReader
    int key;           // the line; 0 for an extra fact
    const char *extra; // the category name of a fact without a line of its own
};

// Which AppStream element feeds which line; a line takes the first source present.
constexpr std::array kSources = {
    Source{"developer/name", 1, nullptr},
    Source{"developer_name", 1, nullptr},
    Source{"name", 25, nullptr},
    Source{"summary", 51, nullptr},
    Source{"description", 52, nullptr},
    Source{"release/version", 26, nullptr},
    Source{"release/date", 35, nullptr},
    Source{"release/description", 0, "Changes"},
    Source{"icon[remote]", 44, nullptr},
    Source{"screenshot[default]/image", 45, nullptr},
    Source{"url[homepage]", 46, nullptr},
    Source{"category[1]", 49, nullptr},
    Source{"category[2]", 50, nullptr},
    Source{"keywords", 53, nullptr},
    Source{"project_license", 0, "License"},
    Source{"url[bugtracker]", 0, "Bug Tracker"},
    Source{"url[help]", 0, "Help"},
    Source{"url[vcs-browser]", 0, "Source Code"},
    Source{"id", 0, "AppStream ID"},
    Source{"url[donation]", 0, "Donation"},
};

QString crLf() {
    return QStringLiteral("\r\n");
}

// Compares versions part by part, numbers by value ("1.10" after "1.9").
int compareVersions(QStringView a, QStringView b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i >= a.size())
            return -1;
        if (j >= b.size())
            return 1;
        const bool digitA = a.at(i).isDigit(), digitB = b.at(j).isDigit();
        if (digitA && digitB) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei) == QLatin1Char('0'))
                ++ei;
            while (ej < b.size() && b.at(ej) == QLatin1Char('0'))
                ++ej;
            qsizetype si = ei, sj = ej;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            if (const int c = a.sliced(si, ei - si).compare(b.sliced(sj, ej - sj)); c != 0)
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
        } else {
            if (a.at(i) != b.at(j))
                return a.at(i) < b.at(j) ? -1 : 1;
            ++i;
            ++j;
        }
    }
    return 0;
}

struct Release {
    QString version;
    QString dateText; // as YYYY-MM-DD when it can be read, else as written
    QDate date;
    bool development = false;
    QString description; // in the description's form, one line
};

// The texts that have translations, in the order the lines named after them take.
constexpr std::array kTranslated = {"name", "summary", "description", "keywords"};

// The line name of a translated text: "Name [de]".
QString translatedName(const char *field, const QString &language) {
    QString name = QLatin1String(field);
    name[0] = name[0].toUpper();
    return name + QStringLiteral(" [") + language + QLatin1Char(']');
}

// A multi-line text on one line, as a line of pages "Another" holds it.
QString oneLine(const QString &text) {
    return text.simplified();
}

// Whether b is newer than a: a dated release is newer than an undated one, then the later date,
// then the higher version.
bool isNewer(const Release &b, const Release &a) {
    if (b.date.isValid() != a.date.isValid())
        return b.date.isValid();
    if (b.date != a.date)
        return b.date > a.date;
    return compareVersions(b.version, a.version) > 0;
}

class AppStreamReader {
public:
    AppStreamReader(QXmlStreamReader &reader, const XmlInput::Text &text)
        : r(reader), m_text(text) {}

    // The gathered texts by the source names of the table.
    QHash<QString, QString> read() {
        readComponent();
        setFirst(QStringLiteral("category[1]"), m_categories.value(0));
        setFirst(QStringLiteral("category[2]"), m_categories.value(1));
        setFirst(QStringLiteral("keywords"), m_keywords.join(QLatin1String(", ")));
        readNewestRelease();
        return m_values;
    }

    // The translated texts: language, then field of kTranslated, then text; in the order the
    // file first names each language.
    QList<QPair<QString, QHash<QString, QString>>> translations() const {
        QList<QPair<QString, QHash<QString, QString>>> out;
        for (const QString &language : m_languages) {
            QHash<QString, QString> texts = m_translations.value(language);
            const QStringList blocks = m_translatedBlocks.value(language);
            if (texts.value(QStringLiteral("description")).isEmpty() && !blocks.isEmpty())
                texts.insert(QStringLiteral("description"), blocks.join(QLatin1Char(' ')));
            const QStringList keywords = m_translatedKeywords.value(language);
            if (!keywords.isEmpty())
                texts.insert(QStringLiteral("keywords"), keywords.join(QLatin1String(", ")));
            out.append({language, texts});
        }
        return out;
    }

    // What the reader passed over: the releases other than the one read, the screenshots other
    // than the one read.
    QStringList unread() const { return m_unread; }

private:
    QXmlStreamReader &r;
    const XmlInput::Text &m_text;
    QHash<QString, QString> m_values;
    QStringList m_categories, m_keywords;
    QList<Release> m_releases;
    QString m_defaultImage, m_firstImage;
    int m_screenshots = 0;   // with an image
    QStringList m_languages; // of the translations kept, in the file's order
    QHash<QString, QHash<QString, QString>> m_translations; // language -> field -> text
    QHash<QString, QStringList> m_translatedBlocks;         // paragraphs translated one by one
    QHash<QString, QStringList> m_translatedKeywords;       // language -> keywords
    QStringList m_unread;

    bool translated() const { return !language().isEmpty(); }
    QString language() const {
        return m_text.restored(r.attributes().value(QLatin1String("xml:lang"))).simplified();
    }
    void noteLanguage(const QString &language) {
        if (!m_languages.contains(language))
            m_languages << language;
    }
    // Whether the language can name a line: a tag such as "de", "pt_BR" or "sr@latin".
    bool nameable(const QString &language) {
        static const QRegularExpression tag(QStringLiteral("\\A[\\p{L}\\p{N}_@.-]{1,35}\\z"));
        if (tag.match(language).hasMatch())
            return true;
        const QString note = QCoreApplication::translate(
            "velmora::FactsImport", "translations in a language not named by a plain tag");
        if (!m_unread.contains(note))
            m_unread << note;
        return false;
    }
    QString attribute(const char *name) const {
        return m_text.restored(r.attributes().value(QLatin1String(name))).simplified();
    }
    bool is(const char *name) const { return r.name() == QLatin1String(name); }
    // The element's text with that of its children, the reader then on its end. White space in
    // AppStream text only lays the file out: callers make each run of it one blank.
    QString elementText() {
        return m_text.restored(r.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    void setFirst(const QString &source, const QString &value) {
        QString &slot = m_values[source];
        if (slot.isEmpty())
            slot = value;
    }
    // Reads the children of the current element, skipping translated ones.
    template <typename Handler> void forEachChild(Handler handle) {
        while (r.readNextStartElement()) {
            if (translated())
                r.skipCurrentElement();
            else
                handle();
        }
    }

    // A translated name, summary, description or list of keywords of the component is kept by
    // its language; any other translation is passed over.
    void readTranslation() {
        const QString lang = language();
        if (!nameable(lang)) {
            r.skipCurrentElement();
        } else if (is("name") || is("summary")) {
            const QString field = r.name().toString();
            const QString text = elementText().simplified();
            if (!text.isEmpty() && m_translations[lang].value(field).isEmpty()) {
                noteLanguage(lang);
                m_translations[lang].insert(field, text);
            }
        } else if (is("description")) {
            const QString text = oneLine(readDescription(nullptr));
            if (!text.isEmpty() &&
                m_translations[lang].value(QStringLiteral("description")).isEmpty()) {
                noteLanguage(lang);
                m_translations[lang].insert(QStringLiteral("description"), text);
            }
        } else if (is("keywords")) {
            QStringList keywords;
            readList("keyword", keywords);
            for (const QString &keyword : std::as_const(keywords))
                addKeyword(lang, keyword);
        } else {
            r.skipCurrentElement();
        }
    }

    void addKeyword(const QString &lang, const QString &keyword) {
        if (keyword.isEmpty())
            return;
        noteLanguage(lang);
        m_translatedKeywords[lang] << keyword;
    }

    void readComponent() {
        while (r.readNextStartElement()) {
            if (translated())
                readTranslation();
            else
                readUntranslated();
        }
    }

    void readUntranslated() {
        if (is("id") || is("name") || is("summary") || is("developer_name") ||
            is("project_license")) {
            const QString source = r.name().toString();
            setFirst(source, elementText().simplified());
        } else if (is("url")) {
            const QString source = QStringLiteral("url[%1]").arg(attribute("type"));
            setFirst(source, elementText().simplified());
        } else if (is("icon") && attribute("type") == QLatin1String("remote")) {
            setFirst(QStringLiteral("icon[remote]"), elementText().simplified());
        } else if (is("developer")) {
            forEachChild([&] {
                if (is("name"))
                    setFirst(QStringLiteral("developer/name"), elementText().simplified());
                else
                    r.skipCurrentElement();
            });
        } else if (is("description")) {
            setFirst(QStringLiteral("description"), readDescription(&m_translatedBlocks));
        } else if (is("categories")) {
            readList("category", m_categories);
        } else if (is("keywords")) {
            readKeywords();
        } else if (is("screenshots")) {
            readScreenshots();
        } else if (is("releases")) {
            readReleases();
        } else {
            r.skipCurrentElement();
        }
    }

    // The keywords, each translated one kept by its language.
    void readKeywords() {
        while (r.readNextStartElement()) {
            if (!is("keyword")) {
                r.skipCurrentElement();
                continue;
            }
            const QString lang = language();
            const QString item = elementText().simplified();
            if (!lang.isEmpty() && nameable(lang))
                addKeyword(lang, item);
            else if (!lang.isEmpty())
                continue;
            else if (!item.isEmpty())
                m_keywords << item;
        }
    }

    void readList(const char *itemName, QStringList &items) {
        forEachChild([&] {
            if (!is(itemName)) {
                r.skipCurrentElement();
                return;
            }
            const QString item = elementText().simplified();
            if (!item.isEmpty())
                items << item;
        });
    }

    // Paragraphs with their white space runs made one blank, separated by an empty line; each
    // list item a line of its own after "- ". Paragraphs and items translated one by one go to
    // translatedBlocks by their language, or are passed over when it is null.
    QString readDescription(QHash<QString, QStringList> *translatedBlocks) {
        auto keepTranslated = [&] {
            const QString lang = language();
            const bool item = is("li");
            const QString text = elementText().simplified();
            if (!translatedBlocks || text.isEmpty() || !nameable(lang))
                return;
            noteLanguage(lang);
            (*translatedBlocks)[lang] << (item ? QLatin1String("- ") + text : text);
        };
        QStringList blocks;
        QString loose; // text outside any paragraph, read as one
        auto addBlock = [&](const QString &block) {
            if (!block.isEmpty())
                blocks << block;
        };
        while (!r.atEnd()) {
            const auto token = r.readNext();
            if (token == QXmlStreamReader::EndElement)
                break; // of the description
            if (token == QXmlStreamReader::Characters) {
                loose += m_text.restored(r.text());
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (translated()) {
                keepTranslated();
                continue;
            }
            if (is("p") || is("ul") || is("ol")) {
                addBlock(loose.simplified());
                loose.clear();
            }
            if (is("ul") || is("ol")) {
                QStringList items;
                while (r.readNextStartElement()) {
                    if (translated()) {
                        keepTranslated();
                        continue;
                    }
                    const bool item = is("li");
                    const QString text = elementText().simplified();
                    if (item && !text.isEmpty())
                        items << QLatin1String("- ") + text;
                }
                addBlock(items.join(crLf()));
            } else if (is("p")) {
                addBlock(elementText().simplified());
            } else {
                loose += QLatin1Char(' ') + elementText();
            }
        }
        addBlock(loose.simplified());
        return blocks.join(crLf() + crLf());
    }

    void readScreenshots() {
        forEachChild([&] {
            if (!is("screenshot")) {
                r.skipCurrentElement();
                return;
            }
            const bool isDefault = attribute("type") == QLatin1String("default");
            QString source, thumbnail;
            forEachChild([&] {
                if (!is("image")) {
                    r.skipCurrentElement();
                    return;
                }
                const bool isThumbnail = attribute("type") == QLatin1String("thumbnail");
                const QString url = elementText().simplified();
                QString &slot = isThumbnail ? thumbnail : source;
                if (slot.isEmpty())
                    slot = url;
            });
            const QString image = source.isEmpty() ? thumbnail : source;
            if (!image.isEmpty())
                ++m_screenshots;
            if (isDefault && m_defaultImage.isEmpty())
                m_defaultImage = image;
            if (m_firstImage.isEmpty())
                m_firstImage = image;
        });
        setFirst(QStringLiteral("screenshot[default]/image"),
                 m_defaultImage.isEmpty() ? m_firstImage : m_defaultImage);
        // One screenshot is read; the others are named.
        if (m_screenshots == 2)
            m_unread << QCoreApplication::translate("velmora::FactsImport", "1 more screenshot");
        else if (m_screenshots > 2)
            m_unread << QCoreApplication::translate("velmora::FactsImport", "%1 more screenshots")
                            .arg(m_screenshots - 1);
    }

    void readReleases() {
        forEachChild([&] {
            if (!is("release")) {
                r.skipCurrentElement();
                return;
            }
            Release release;
            release.version = attribute("version");
            release.development = attribute("type") == QLatin1String("development");
            const QString date = attribute("date");
            release.date = QDate::fromString(date.left(10), Qt::ISODate);
            if (!release.date.isValid()) {
                bool ok = false;
                const qint64 seconds = attribute("timestamp").toLongLong(&ok);
                // Within the years QDate and PAD know; anything else is no date.
                if (ok && seconds > -2208988800LL && seconds < 7258118400LL)
                    release.date = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).date();
            }
            release.dateText =
                release.date.isValid() ? release.date.toString(Qt::ISODate) : date.simplified();
            forEachChild([&] {
                if (is("description") && release.description.isEmpty())
                    release.description = oneLine(readDescription(nullptr));
                else
                    r.skipCurrentElement();
            });
            m_releases << release;
        });
    }

    // The newest stable release; the newest of all when every release is a development one.
    void readNewestRelease() {
        bool anyStable = false;
        for (const Release &release : m_releases)
            anyStable = anyStable || !release.development;
        const Release *newest = nullptr;
        for (const Release &release : m_releases) {
            if (anyStable && release.development)
                continue;
            if (!newest || isNewer(release, *newest))
                newest = &release;
        }
        if (!newest)
            return;
        setFirst(QStringLiteral("release/version"), newest->version);
        setFirst(QStringLiteral("release/date"), newest->dateText);
        setFirst(QStringLiteral("release/description"), newest->description);
        QStringList others;
        for (const Release &release : std::as_const(m_releases))
            if (&release != newest)
                others << (!release.version.isEmpty()    ? release.version
                           : !release.dateText.isEmpty() ? release.dateText
                                                         : QStringLiteral("?"));
        if (!others.isEmpty())
            m_unread << QCoreApplication::translate("velmora::FactsImport",
                                                    "the other releases (%1)")
                            .arg(others.join(QLatin1String(", ")));
    }
};

} // namespace

ImportedFacts readAppStream(QXmlStreamReader &reader, const XmlInput::Text &text) {
    AppStreamReader appStream(reader, text);
    const QHash<QString, QString> values = appStream.read();
    ImportedFacts facts;
    facts.kind = FactsFileKind::AppStream;
    for (const Source &source : kSources) {
        const QString value = values.value(QLatin1String(source.name));
        if (value.isEmpty())
            continue;
        if (source.extra)
            facts.extras.append(ExtraFact{QLatin1String(source.extra), value});
        else if (!facts.lines.contains(source.key))
            facts.lines.insert(source.key, value);
    }
    // The translations last, each language's texts together.
    for (const auto &[language, texts] : appStream.translations())
        for (const char *field : kTranslated)
            if (const QString value = texts.value(QLatin1String(field)); !value.isEmpty())
                facts.extras.append(ExtraFact{translatedName(field, language), value});
    facts.unread = appStream.unread();
    return facts;
}

} // namespace velmora::Readers
