#include "storage/Settings.h"

#include "platform/Errors.h"

#include <QSettings>
#include <QStandardPaths>

namespace velmora {

namespace {

// A missing value and an invalid one look alike to QVariant, so callers ask contains() first.
bool isPlainString(const QVariant &value) {
    return value.metaType().id() == QMetaType::QString;
}

// Stored text ends at its first zero character, as a string value would.
QString upToZero(QString text) {
    const qsizetype zero = text.indexOf(QChar::Null);
    if (zero >= 0)
        text.truncate(zero);
    return text;
}

} // namespace

Settings::Settings(QString company, QString appName, QString folder)
    : m_company(std::move(company)), m_appName(std::move(appName)), m_folder(std::move(folder)) {}

QString Settings::folder() const {
    if (!m_folder.isEmpty())
        return m_folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString Settings::fileName() const {
    // The layout QSettings uses for an organisation and application; an empty level is left out
    // rather than giving a folder or file without a name.
    const QString path = folder();
    if (!m_company.isEmpty() && !m_appName.isEmpty())
        return path + QLatin1Char('/') + m_company + QLatin1Char('/') + m_appName +
               QStringLiteral(".ini");
    const QString single = m_company.isEmpty() ? m_appName : m_company;
    return path + QLatin1Char('/') + (single.isEmpty() ? QStringLiteral("Software") : single) +
           QStringLiteral(".ini");
}

void Settings::write(const QString &section, const QString &name, const QString &text) const {
    QSettings store(fileName(), QSettings::IniFormat);
    // The section counts as created by this write when it was not there before.
    const bool sectionExisted = store.childGroups().contains(section);
    store.beginGroup(section);
    store.setValue(name, text.isNull() ? QString(QLatin1String("")) : text);
    store.endGroup();
    store.sync();
    if (store.status() == QSettings::NoError)
        return;
    if (!sectionExisted)
        throw SettingsError::cannotCreateKey(section);
    throw SettingsError::cannotSetData(name);
}

void Settings::writeInteger(const QString &section, const QString &name, int value) const {
    write(section, name, QString::number(value));
}

void Settings::writeBool(const QString &section, const QString &name, bool value) const {
    write(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Settings::contains(const QString &section, const QString &name) const {
    QSettings store(fileName(), QSettings::IniFormat);
    store.beginGroup(section);
    return store.contains(name);
}

QString Settings::read(const QString &section, const QString &name,
                       const QString &defaultText) const {
    QSettings store(fileName(), QSettings::IniFormat);
    store.beginGroup(section);
    if (!store.contains(name))
        return defaultText;
    const QVariant value = store.value(name);
    if (!isPlainString(value))
        throw SettingsError::invalidDataType(name);
    return upToZero(value.toString());
}

int Settings::readInteger(const QString &section, const QString &name, int defaultValue) const {
    QSettings store(fileName(), QSettings::IniFormat);
    store.beginGroup(section);
    const QVariant value = store.value(name);
    if (!isPlainString(value))
        return defaultValue;
    try {
        return toInt(upToZero(value.toString()));
    } catch (const ConvertError &) {
        return defaultValue;
    }
}

bool Settings::readBool(const QString &section, const QString &name, bool defaultValue) const {
    return readInteger(section, name, defaultValue ? 1 : 0) != 0;
}

} // namespace velmora
