/*
 * Resolves requested pairs of name and text to line keys and sets them, either in a LineTexts or
 * in a copy of Facts. Both ways of applying, and the list of keys, go through placesOf(), so a
 * name finds its line by the same lookup in each. The size text is computed before the lines are
 * set and written after them, which lets the installer's size replace one given as a line.
 */
#include "document/LineChanges.h"

#include "interchange/FactNames.h"
#include "model/LineNames.h"
#include "model/Placeholders.h"
#include "model/Release.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

#include <cerrno>

namespace velmora::UseCases {

namespace {

QList<LineNames::Place> placesOf(const QList<QPair<QString, QString>> &lines,
                                  const Facts &facts) {
    QStringList names;
    for (const auto &line : lines)
        names << line.first;
    return LineNames::findAll(names, facts, FactNames::catalogue());
}

} // namespace

QList<int> LineChanges::keys(const Facts &facts) const {
    QList<int> keys;
    for (const LineNames::Place &place : placesOf(lines, facts)) {
        if (!keys.contains(place.key))
            keys << place.key;
    }
    if (!installer.isEmpty() && !keys.contains(Release::SizeKey))
        keys << Release::SizeKey;
    return keys;
}

// Needs no facts, as it compares only the key that keyOf() reads from each name. The loop runs on
// after a match so that the last text for a key is the one returned.
std::optional<QString> LineChanges::given(int key) const {
    std::optional<QString> text;
    for (const auto &line : lines) {
        if (Placeholders::keyOf(line.first) == key)
            text = line.second;
    }
    return text;
}

qint64 LineChanges::installerBytes(const QString &installer) {
    const Files::Status info = Files::status(installer);
    if (!info.exists())
        throw CannotOpenFile(installer, FileFailure::ofError(info.error));
    // The path exists, so there is no system error to quote; a folder is given EISDIR here.
    if (info.kind != Files::Kind::Regular)
        throw CannotOpenFile(installer,
                             info.kind == Files::Kind::Folder
                                 ? FileFailure::ofError(EISDIR)
                                 : QCoreApplication::translate("LineChanges",
                                                               "it is not a regular file"));
    return info.size;
}

QString LineChanges::sizeText(qint64 bytes, const QString &current) const {
    return Release::sizeText(bytes, given(Release::SizeKey).value_or(current));
}

void LineChanges::applyTo(LineTexts &texts, qint64 bytes) const {
    // Read before the loop, which may overwrite the size line whose unit is wanted.
    const QString size = bytes >= 0 ? sizeText(bytes, texts.text(Release::SizeKey, BoxColumn::Text))
                                    : QString();
    const QList<LineNames::Place> places = placesOf(lines, Facts::fromTexts(texts));
    for (int i = 0; i < places.size(); ++i) {
        const LineNames::Place &place = places.at(i);
        // Place i answers name i, so both lists are walked by one index. A newName marks a free
        // line taken for this fact.
        if (!place.newName.isEmpty()) {
            texts.setText(place.key, BoxColumn::Category, place.newName);
            texts.setText(place.key, BoxColumn::Before, LineNames::beforeText(place.newName));
        }
        texts.setText(place.key, BoxColumn::Text, lines.at(i).second);
    }
    if (bytes >= 0)
        texts.setText(Release::SizeKey, BoxColumn::Text, size);
}

Facts LineChanges::appliedTo(Facts facts, qint64 bytes) const {
    const QString size = bytes >= 0 ? sizeText(bytes, facts.text(Release::SizeKey)) : QString();
    const QList<LineNames::Place> places = placesOf(lines, facts);
    for (int i = 0; i < places.size(); ++i) {
        if (!places.at(i).newName.isEmpty())
            facts.setCategory(places.at(i).key, places.at(i).newName);
        facts.setText(places.at(i).key, lines.at(i).second);
    }
    if (bytes >= 0)
        facts.setText(Release::SizeKey, size);
    return facts;
}

Facts padFacts(const Facts &facts, qint64 installerBytes) {
    // Expansion comes first so that the byte count has the last word on the size line; 0 bytes
    // still counts as an installer.
    Facts expanded = Placeholders::expandFacts(facts);
    if (installerBytes >= 0)
        expanded.setText(Release::SizeKey, Release::sizeText(installerBytes, QStringLiteral("bytes")));
    return expanded;
}

} // namespace velmora::UseCases
