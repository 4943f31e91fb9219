#include "storage/SitesFile.h"

#include "storage/FileNames.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace velmora {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("SitesFile", text);
}

QDir folderOf(const QString &sitesFile) {
    return QDir(QFileInfo(sitesFile).absolutePath());
}

} // namespace

QString Sites::Warning::text() const {
    if (line == 0)
        return message;
    return tr("line %1: %2").arg(line).arg(message);
}

namespace SitesFile {

QString fileFor(const QString &factsFile) {
    return FileNames::beside(factsFile, QStringLiteral("sites"));
}

Sites parse(const QByteArray &bytes, const QString &sitesFile, QList<Sites::Warning> *warnings) {
    const auto warn = [warnings](int line, const QString &message) {
        if (warnings)
            warnings->append({line, message});
    };
    const QDir base = folderOf(sitesFile);
    // A name that starts with ":" is a file in the folder like any other, not one of the
    // program's built-in resources.
    const auto absolute = [&base](const QString &path) {
        return QDir::cleanPath(base.absoluteFilePath(
            path.startsWith(QLatin1Char(':')) ? QStringLiteral("./") + path : path));
    };
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        warn(0, tr("the file is not UTF-8; characters that are not were replaced"));
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);

    Sites sites;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        const int number = index + 1;
        const QString line = lines.at(index).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            warn(number, tr("'%1' is not key=value, ignored").arg(line));
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        QString *single = key == QLatin1String("folder")      ? &sites.folder
                          : key == QLatin1String("pad")       ? &sites.padFile
                          : key == QLatin1String("installer") ? &sites.installer
                                                              : nullptr;
        if (!single && key != QLatin1String("layout")) {
            warn(number, tr("unknown setting '%1', ignored").arg(key));
            continue;
        }
        if (value.isEmpty()) {
            warn(number, tr("%1 names no file, ignored").arg(key));
            continue;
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
    }
    return sites;
}

QByteArray write(const Sites &sites, const QString &sitesFile) {
    const QDir base = folderOf(sitesFile);
    const auto relative = [&base](const QString &path) {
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
    for (const QString &layout : sites.layouts)
        text += QStringLiteral("layout=") + relative(layout) + QLatin1Char('\n');
    return text.toUtf8();
}

Loaded load(const QString &fileName) {
    Loaded loaded;
    if (!QFileInfo::exists(fileName))
        return loaded;
    loaded.found = true;
    loaded.sites = parse(TextFile::readFile(fileName), fileName, &loaded.warnings);
    for (const QString &layout : std::as_const(loaded.sites.layouts)) {
        if (!QFileInfo(layout).isFile())
            loaded.missingLayouts.append(layout);
    }
    return loaded;
}

void save(const QString &fileName, const Sites &sites) {
    TextFile::writeFile(fileName, write(sites, fileName));
}

} // namespace SitesFile
} // namespace velmora
