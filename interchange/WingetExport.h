#pragma once

#include "interchange/PadExport.h"
#include "model/Facts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The Windows package manager's manifest of one version, written from the facts: three files
// (version, installer, default locale) of the multi-file form. Every value is written by the YAML
// library, quoted where a plain scalar would read back as anything but the same text.
namespace velmora::Winget {

constexpr const char *ManifestVersion = "1.10.0";

// The categories of the lines of pages "Another" the manifest takes its facts from.
constexpr const char *IdLine = "winget ID";
constexpr const char *ArchitectureLine = "Architecture";
constexpr const char *InstallerTypeLine = "Installer Type";
constexpr const char *LicenseLine = "License";
constexpr const char *ChangesLine = "Changes";

QString defaultLocale();       // en-US
QString defaultArchitecture(); // x64
QStringList architectures();   // what the manifest takes
QStringList installerTypes();  // what the manifest takes

// What the manifest needs of the installer file itself.
struct Installer {
    QString sha256;   // 64 hex digits, upper case
    QString fileType; // what the file shows itself to be (installerTypeOf); empty: unknown
    qint64 bytes = -1;
};

// The installer's SHA-256 over every byte, its type and its size, read a piece at a time.
// Raises CannotOpenFile with the system's reason.
Installer readInstaller(const QString &fileName);

// The installer type the first bytes of the file and its name show: msi (a compound file),
// msix or appx (a zip of that suffix), zip, nullsoft or inno (a program holding their marks),
// exe (any other program); empty when none of these.
QString installerTypeOf(const QByteArray &head, const QString &fileName);
// How many of the first bytes installerTypeOf looks at.
constexpr qint64 HeadBytes = 4 * 1024 * 1024;

struct Options {
    QString locale = defaultLocale();
};

// The package identifier: the "winget ID" line, else Publisher.Name without blanks (the company's
// name, line 1, and the application's, line 25). madeUp tells which.
QString packageIdentifier(const Facts &facts, bool *madeUp = nullptr);
// Whether the identifier keeps the manifest's rule (two to eight parts of at most 32
// characters, none a blank, ".", "/", "\", ":", "*", "?", quote, "<", ">", "|" or control
// character): the only identifiers that are ever a file name.
bool isPackageIdentifier(const QString &identifier);

// The installer type written: the file's own, where it tells more than that it is a program;
// else the "Installer Type" line; else what the file tells (exe). Empty when nothing tells.
QString installerType(const Facts &facts, const Installer &installer);

struct Manifest {
    QString identifier;
    // File names (no folder) and bytes of the three files.
    QString versionName, installerName, localeName;
    QByteArray version, installer, locale;
};

// The three files. Facts are taken as given: placeholders already replaced.
Manifest write(const Facts &facts, const Installer &installer, const Options &options = {});

// Every rule of the manifest the values break: required values left out, lengths, patterns
// (identifier, version, locale, addresses, SHA-256, date), the architecture and installer type
// from their lists.
QList<RuleBreak> checkRules(const Facts &facts, const Installer &installer,
                            const Options &options = {});

// Notes for the report: the identifier made from the publisher and the name, when it was.
QStringList notes(const Facts &facts);

} // namespace velmora::Winget
