#pragma once

#include <QString>

namespace velmora {

// The settings key "Software\<company>\<appName>" of the current user, kept by QSettings with
// organisation <company> and application <appName>: on Linux the INI file
// <config folder>/<company>/<appName>.ini, a section is an INI group. Every value is a string;
// integers are decimal text and booleans "1"/"0". Each operation opens its own QSettings and
// closes it again, so nothing stays open between calls.
class Settings {
public:
    // folder: where the settings files live; empty means the user's configuration folder.
    Settings(QString company, QString appName, QString folder = QString());

    // The folder of the settings files and the file behind the key.
    QString folder() const;
    QString fileName() const;

    // Writes one string value, creating the section as needed. Raises SettingsError
    // "Failed to create key <section>" when the section could not be stored, or
    // "Failed to set data for '<name>'" when the section was there but the value could not be.
    void write(const QString &section, const QString &name, const QString &text) const;
    void writeInteger(const QString &section, const QString &name, int value) const;
    void writeBool(const QString &section, const QString &name, bool value) const;

    bool contains(const QString &section, const QString &name) const;
    // The stored text, or defaultText when the section or the value is missing. A value that is
    // not a plain string (a list, a byte array or another @Variant) raises SettingsError
    // "Invalid data type for '<name>'".
    QString read(const QString &section, const QString &name,
                 const QString &defaultText = QString()) const;
    // A stored whole number, else defaultValue: also when the text is no number or the value
    // is not a string, since placement values are read while the window is being built.
    int readInteger(const QString &section, const QString &name, int defaultValue) const;
    // Read as an integer with default 1 or 0; any non-zero number is true.
    bool readBool(const QString &section, const QString &name, bool defaultValue) const;

private:
    QString m_company;
    QString m_appName;
    QString m_folder;
};

} // namespace velmora
