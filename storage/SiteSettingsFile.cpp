/*
 * Names, loads and saves the settings file beside a layout, leaving the format to SiteSettings and
 * the disk work to TextFile.
 */
#include "storage/SiteSettingsFile.h"

#include "storage/FileNames.h"
#include "storage/TextFile.h"

#include <QFileInfo>

namespace velmora::SiteSettingsFile {

QString fileFor(const QString &layoutFile) {
    return FileNames::beside(layoutFile, QStringLiteral("site"));
}

Loaded load(const QString &fileName) {
    Loaded loaded;
    // A dangling link counts as missing, like a missing file.
    if (!QFileInfo::exists(fileName))
        return loaded;
    // Callers tell a missing file by this flag, since a file that is there may still yield empty
    // settings.
    loaded.found = true;
    loaded.settings = SiteSettings::parse(TextFile::readFile(fileName), &loaded.warnings);
    return loaded;
}

bool save(const QString &fileName, const SiteSettings &settings) {
    if (settings.isEmpty())
        return false;
    TextFile::writeFile(fileName, settings.toBytes());
    return true;
}

} // namespace velmora::SiteSettingsFile
