/*
 * Turns the text of a .sites file into a Sites value and back. Paths are absolute in memory and
 * relative to the .sites file's folder on disk, so parse and write must both be given the name of
 * the file the text belongs to. load reads and parses, then notes layouts that are not there; save
 * writes the whole text anew. withInstallerBytes edits the bytes directly instead, which keeps
 * comments that a parse and write would lose.
 */
#include "storage/SitesFile.h"

#include "model/Release.h"

#include "model/KeyValueText.h"
#include "storage/FileNames.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmora {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("SitesFile", text);
}

QDir folderOf(const QString &sitesFile) {
    return QDir(QFileInfo(sitesFile).absolutePath());
}

} // namespace

namespace SitesFile {

QString fileFor(const QString &factsFile) {
    return FileNames::beside(factsFile, QStringLiteral("sites"));
}

// Bad lines never stop the parse: each is reported through warn, which does nothing when warnings
// is null, and the next line is taken.
Sites parse(const QByteArray &bytes, const QString &sitesFile, QList<Sites::Warning> *warnings) {
    const auto warn = [warnings](int line, const QString &message) {
        if (warnings)
            warnings->append({line, message});
    };
    const QDir base = folderOf(sitesFile);
    // A name that starts with ":" is a file in the folder like any other, not one of the
    // program's built-in resources.
    const auto absolute = [&base](const QString &path) {
        // With the .sites file in /p/a, "../dist/x.zip" becomes /p/dist/x.zip. Cleaning gives one
        // spelling per path, which the duplicate check on layouts relies on.
        return QDir::cleanPath(base.absoluteFilePath(
            path.startsWith(QLatin1Char(':')) ? QStringLiteral("./") + path : path));
    };
    Sites sites;
    const auto take = [&](const KeyValueText::Entry &entry) {
        const int number = entry.line;
        const QString &key = entry.key;
        const QString &value = entry.value;
        // Handled before the path settings because its value is a number; an empty one fails the
        // conversion and is reported here. A repeated size replaces the earlier one without a
        // warning.
        if (key == QLatin1String("size")) {
            bool ok = false;
            const qint64 bytes = value.toLongLong(&ok);
            if (ok && bytes >= 0)
                sites.installerBytes = bytes;
            else
                warn(number, tr("size=%1 is no count of bytes, ignored").arg(value));
            return;
        }
        // Stays null for layout, which goes to a list, and for unknown keys, which the next test
        // turns away.
        QString *single = key == QLatin1String("folder")      ? &sites.folder
                          : key == QLatin1String("pad")       ? &sites.padFile
                          : key == QLatin1String("installer") ? &sites.installer
                          : key == QLatin1String("appstream") ? &sites.appStream
                          : key == QLatin1String("winget")    ? &sites.wingetFolder
                                                              : nullptr;
        if (!single && key != QLatin1String("layout")) {
            warn(number, tr("unknown setting '%1', ignored").arg(key));
            return;
        }
        // An empty value has to stop here: made absolute, it would name the folder of the .sites
        // file itself.
        if (value.isEmpty()) {
            warn(number, tr("%1 names no file, ignored").arg(key));
            return;
        }
        const QString path = absolute(value);
        if (single) {
            if (!single->isEmpty())
                warn(number, tr("'%1' is set again; this value counts").arg(key));
            *single = path;
        } else if (sites.layouts.contains(path)) {
            warn(number, tr("the layout %1 is named again, ignored").arg(value));
        } else {
            sites.layouts.append(path);
        }
    };
    KeyValueText::read(bytes, KeyValueText::Comments::AtLineStart, warnings, take);
    return sites;
}

QByteArray write(const Sites &sites, const QString &sitesFile) {
    const QDir base = folderOf(sitesFile);
    const auto relative = [&base](const QString &path) {
        // The folder of the .sites file itself is written as ".", since parse refuses an empty
        // value.
        const QString name = QDir::cleanPath(base.relativeFilePath(path));
        return name.isEmpty() ? QStringLiteral(".") : name;
    };
    QString text;
    if (!sites.folder.isEmpty())
        text += QStringLiteral("folder=") + relative(sites.folder) + QLatin1Char('\n');
    if (!sites.padFile.isEmpty())
        text += QStringLiteral("pad=") + relative(sites.padFile) + QLatin1Char('\n');
    if (!sites.installer.isEmpty())
        text += QStringLiteral("installer=") + relative(sites.installer) + QLatin1Char('\n');
    // Zero is a size and is written; only a negative value means that none is kept.
    if (sites.installerBytes >= 0)
        text += QStringLiteral("size=%1\n").arg(sites.installerBytes);
    if (!sites.appStream.isEmpty())
        text += QStringLiteral("appstream=") + relative(sites.appStream) + QLatin1Char('\n');
    if (!sites.wingetFolder.isEmpty())
        text += QStringLiteral("winget=") + relative(sites.wingetFolder) + QLatin1Char('\n');
    for (const QString &layout : sites.layouts)
        text += QStringLiteral("layout=") + relative(layout) + QLatin1Char('\n');
    return text.toUtf8();
}

Loaded load(const QString &fileName) {
    Loaded loaded;
    if (!QFileInfo::exists(fileName))
        return loaded;
    // Set before reading, so found with empty sites means an empty or unusable file, not an absent
    // one.
    loaded.found = true;
    loaded.sites = parse(TextFile::readFile(fileName), fileName, &loaded.warnings);
    for (const QString &layout : std::as_const(loaded.sites.layouts)) {
        if (!QFileInfo(layout).isFile())
            loaded.missingLayouts.append(layout);
    }
    return loaded;
}

QByteArray withInstallerBytes(const QByteArray &fileBytes, qint64 bytes) {
    QByteArrayList lines = fileBytes.split('\n');
    // The final LF leaves an empty last piece; dropping it keeps the join below from adding a
    // blank line.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    const QByteArray line = "size=" + QByteArray::number(bytes);
    bool replaced = false;
    for (QByteArray &each : lines) {
        const QByteArray trimmed = each.trimmed();
        // A commented-out "#size=5" does not match and stays as it is.
        if (trimmed.startsWith("size=") || trimmed.startsWith("size =")) {
            // Later size lines are blanked because parse would let the last one win. With bytes 7,
            // "size=1, #x, size=2" on three lines becomes "size=7, #x" and an empty line.
            each = replaced ? QByteArray() : line;
            replaced = true;
        }
    }
    if (!replaced)
        lines.append(line);
    return lines.join('\n') + '\n';
}

qint64 exactInstallerBytes(const Sites &sites, const QString &sizeLine) {
    if (sites.installerBytes < 0 || sizeLine.trimmed().isEmpty())
        return -1;
    // The kept count is formatted again in the manner of sizeLine and compared as text, so a size
    // line edited since then gives -1.
    return Release::sizeText(sites.installerBytes, sizeLine) == sizeLine.trimmed()
               ? sites.installerBytes
               : -1;
}

void save(const QString &fileName, const Sites &sites) {
    TextFile::writeFile(fileName, write(sites, fileName));
}

} // namespace SitesFile
} // namespace velmora
