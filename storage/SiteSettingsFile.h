#pragma once

#include "model/SiteSettings.h"

#include <QList>
#include <QString>

namespace velmora {

// LAYOUT.site beside a layout LAYOUT.frm: the site's settings (document/SiteSettings.h).
namespace SiteSettingsFile {

// "sites/a.site" for "sites/a.frm".
QString fileFor(const QString &layoutFile);

struct Loaded {
    bool found = false; // the file is there; without it the site has no settings
    SiteSettings settings;
    QList<SiteSettings::Warning> warnings;
};

// A missing file gives no settings and no warning. Raises FileOpenError when the file is there
// but is not a regular file or cannot be read: its settings would be dropped without a word.
Loaded load(const QString &fileName);

// Writes safely (a temporary file put in place when complete). Settings that are empty write no
// file and leave one that is there as it is; false then, true when written. Raises
// FileCreateError.
bool save(const QString &fileName, const SiteSettings &settings);

} // namespace SiteSettingsFile
} // namespace velmora
