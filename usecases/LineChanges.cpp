/*
 * Resolves named line texts to keys and writes them to a form's texts or to a copy of its facts,
 * along with an installer's size. A name without a key raises UnknownLineError when it is written
 * or listed. The size travels as a byte count, and a negative count leaves the size line out of
 * it.
 */
#include "usecases/LineChanges.h"

#include "document/Placeholders.h"
#include "document/Release.h"
#include "platform/Errors.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

#include <cerrno>
#include <sys/stat.h>

namespace velmora::UseCases {

namespace {

int keyOrThrow(const QString &name) {
    const int key = Placeholders::keyOf(name);
    if (key == 0)
        throw UnknownLineError(name);
    return key;
}

} // namespace

// Each key comes once, in order of first mention; an installer adds the size key at the end unless
// a line already named it.
QList<int> LineChanges::keys() const {
    QList<int> keys;
    for (const auto &line : lines) {
        const int key = keyOrThrow(line.first);
        if (!keys.contains(key))
            keys << key;
    }
    if (!installer.isEmpty() && !keys.contains(Release::SizeKey))
        keys << Release::SizeKey;
    return keys;
}

std::optional<QString> LineChanges::given(int key) const {
    std::optional<QString> text;
    for (const auto &line : lines) {
        // No break: the last of several texts for one line wins, as it does when they are written
        // in order.
        if (Placeholders::keyOf(line.first) == key)
            text = line.second;
    }
    return text;
}

qint64 LineChanges::installerBytes(const QString &installer) {
    struct stat info {};
    if (::stat(TextFile::encodeName(installer).constData(), &info) != 0)
        throw CannotOpenFile(installer, FileFailure::ofError(errno));
    // stat succeeded here, so errno says nothing about a directory; EISDIR is named explicitly.
    if (!S_ISREG(info.st_mode))
        throw CannotOpenFile(installer,
                             S_ISDIR(info.st_mode)
                                 ? FileFailure::ofError(EISDIR)
                                 : QCoreApplication::translate("LineChanges",
                                                               "it is not a regular file"));
    return qint64(info.st_size);
}

QString LineChanges::sizeText(qint64 bytes, const QString &current) const {
    return Release::sizeText(bytes, given(Release::SizeKey).value_or(current));
}

void LineChanges::applyTo(LineTexts &texts, qint64 bytes) const {
    const QString size = bytes >= 0 ? sizeText(bytes, texts.text(Release::SizeKey, BoxColumn::Text))
                                    : QString();
    for (const auto &line : lines)
        texts.setText(keyOrThrow(line.first), BoxColumn::Text, line.second);
    // Written last, so the computed size replaces a text given for the size line.
    if (bytes >= 0)
        texts.setText(Release::SizeKey, BoxColumn::Text, size);
}

Facts LineChanges::appliedTo(Facts facts, qint64 bytes) const {
    const QString size = bytes >= 0 ? sizeText(bytes, facts.text(Release::SizeKey)) : QString();
    for (const auto &line : lines)
        facts.setText(keyOrThrow(line.first), line.second);
    if (bytes >= 0)
        facts.setText(Release::SizeKey, size);
    return facts;
}

Facts padFacts(const Facts &facts, qint64 installerBytes) {
    Facts expanded = Placeholders::expandFacts(facts);
    // Set after the expansion, which would otherwise supply the size text.
    if (installerBytes >= 0)
        expanded.setText(Release::SizeKey, Release::sizeText(installerBytes, QStringLiteral("bytes")));
    return expanded;
}

} // namespace velmora::UseCases
