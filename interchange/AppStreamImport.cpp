#include "interchange/Readers.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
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
};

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

private:
    QXmlStreamReader &r;
    const XmlInput::Text &m_text;
    QHash<QString, QString> m_values;
    QStringList m_categories, m_keywords;
    QList<Release> m_releases;
    QString m_defaultImage, m_firstImage;

    bool translated() const {
        return !r.attributes().value(QLatin1String("xml:lang")).trimmed().isEmpty();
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

    void readComponent() {
        forEachChild([&] {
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
                setFirst(QStringLiteral("description"), readDescription());
            } else if (is("categories")) {
                readList("category", m_categories);
            } else if (is("keywords")) {
                readList("keyword", m_keywords);
            } else if (is("screenshots")) {
                readScreenshots();
            } else if (is("releases")) {
                readReleases();
            } else {
                r.skipCurrentElement();
            }
        });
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
    // list item a line of its own after "- ".
    QString readDescription() {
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
                r.skipCurrentElement();
                continue;
            }
            if (is("p") || is("ul") || is("ol")) {
                addBlock(loose.simplified());
                loose.clear();
            }
            if (is("ul") || is("ol")) {
                QStringList items;
                forEachChild([&] {
                    const bool item = is("li");
                    const QString text = elementText().simplified();
                    if (item && !text.isEmpty())
                        items << QLatin1String("- ") + text;
                });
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
            if (isDefault && m_defaultImage.isEmpty())
                m_defaultImage = image;
            if (m_firstImage.isEmpty())
                m_firstImage = image;
        });
        setFirst(QStringLiteral("screenshot[default]/image"),
                 m_defaultImage.isEmpty() ? m_firstImage : m_defaultImage);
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
            m_releases << release;
            r.skipCurrentElement();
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
    }
};

} // namespace

ImportedFacts readAppStream(QXmlStreamReader &reader, const XmlInput::Text &text) {
    const QHash<QString, QString> values = AppStreamReader(reader, text).read();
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
    return facts;
}

} // namespace velmora::Readers
