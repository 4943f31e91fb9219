/*
 * Turns a form's facts into an AppStream metainfo file and a winget manifest, each on its own
 * (exportAppStream, exportWinget) or as part of a release (addChannelFiles). padFacts makes the
 * expanded facts first, and both the rule checks and the writers work on those. What is found on
 * the way gathers in the Report passed along. exportAppStream writes its one file itself,
 * exportWinget hands its three to writeOutputs, and addChannelFiles only adds bytes to the
 * caller's Outputs, which the caller has still to write.
 */
#include "document/ChannelExports.h"

#include "document/Findings.h"
#include "document/LineChanges.h"
#include "document/Outputs.h"
#include "interchange/FactsFileError.h"
#include "platform/Files.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QDir>

namespace velmora::UseCases {

namespace {

// Free functions have no tr() of their own; this gives them one, with ChannelExports as the
// translation context.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(ChannelExports)
};

// Refusals are plain strings, so the reason is joined on here as "message: reason", while
// noteWriteFailure keeps the two apart. An error that is no FileFailure, or whose reason is empty,
// gives its message alone.
QString withReason(const PlatformError &error) {
    const auto *failure = dynamic_cast<const FileFailure *>(&error);
    return failure && !failure->reason().isEmpty()
               ? error.message() + QStringLiteral(": ") + failure->reason()
               : error.message();
}

// A metainfo file there, read whole: one byte past the limit, so that a larger one is refused
// rather than cut short.
QByteArray readMetainfo(const QString &file) {
    return TextFile::readFile(file, MaxFactsFileBytes + 1);
}

void noteWriteFailure(const QString &file, const PlatformError &error, Report &report) {
    const auto *failure = dynamic_cast<const FileFailure *>(&error);
    report.notWritten.append({file, error.message(), failure ? failure->reason() : QString()});
}

// The name serves the message only; output is what gets compared. The first match ends the search,
// so at most one refusal is added.
bool readsAnInput(const QString &output, const QString &name, const QStringList &inputs,
                  Report &report) {
    for (const QString &file : inputs) {
        if (TextFile::sameFile(output, file)) {
            report.refusals
                << Texts::tr("%1 is a file this run reads and is not written over").arg(name);
            return true;
        }
    }
    return false;
}

// The rules the file breaks; of a release added to a file kept by the author, only the
// release's own (the rest of the file is the author's).
void addAppStreamRules(const Facts &expanded, const AppStream::Options &options,
                       const QString &file, bool releaseOnly, Report &report) {
    for (const RuleBreak &rule : AppStream::checkRules(expanded, options))
        if (!releaseOnly || rule.element == QLatin1String("release"))
            report.formatRules.append({file, rule});
    if (!releaseOnly)
        report.warnings << AppStream::notes(expanded);
}

} // namespace

// What stands at the path decides: a regular file there gains the release, anything else gets the
// bytes of a new metainfo file. Errors from reading or adding pass to the caller, and the broken
// rules are in the report by then.
QByteArray appStreamBytes(const Facts &expanded, const QString &file, const QString &metadataLicense,
                          Report &report) {
    AppStream::Options options;
    options.metadataLicense = metadataLicense;
    const Files::Status status = Files::status(file);
    const bool kept = status.exists() && status.kind == Files::Kind::Regular;
    addAppStreamRules(expanded, options, file, kept, report);
    if (kept) {
        bool replaced = false;
        const QByteArray bytes = AppStream::addRelease(
            readMetainfo(file), file, expanded, &replaced);
        if (replaced)
            report.warnings << Texts::tr("%1 held a release %2 already; it is replaced by this one")
                                   .arg(file, expanded.text(26).trimmed());
        return bytes;
    }
    return AppStream::write(expanded, options);
}

Report exportAppStream(const AppStreamRequest &request) {
    Report report;
    report.strict = request.strict;
    // Strict does not hold this file back: nothing below tests it before the write.
    report.strictKeepsFiles = false;
    const QString name = request.outputName.isEmpty() ? request.output : request.outputName;
    report.writtenAnyway = name;
    if (readsAnInput(request.output, name, request.factsFiles, report))
        return report;
    // Taken from the facts as typed; the steps after this work on the expanded copy. The -1 means
    // no installer size.
    report.placeholders = placeholdersOf(request.facts);
    const Facts expanded = padFacts(request.facts, -1);
    AppStream::Options options;
    options.metadataLicense = request.metadataLicense;
    addAppStreamRules(expanded, options, name, request.into, report);
    QByteArray bytes;
    // Making and writing fail differently: an error here is a refusal, one in the second try is a
    // file not written. All bytes are in memory before the write starts, so a metainfo file that
    // cannot be read or extended is left as it was.
    try {
        if (request.into) {
            bool replaced = false;
            bytes = AppStream::addRelease(readMetainfo(request.output),
                                          name, expanded, &replaced);
            if (replaced)
                report.warnings
                    << Texts::tr("%1 held a release %2 already; it is replaced by this one")
                           .arg(name, expanded.text(26).trimmed());
        } else {
            bytes = AppStream::write(expanded, options);
        }
    } catch (const PlatformError &error) {
        report.refusals << withReason(error);
        return report;
    }
    try {
        TextFile::writeFile(request.output, bytes);
    } catch (const PlatformError &error) {
        noteWriteFailure(request.output, error, report);
        return report;
    }
    report.written << request.output;
    report.summary = request.into ? Texts::tr("The AppStream file %1 has the release %2 at the top.")
                                        .arg(name, expanded.text(26).trimmed())
                                  : Texts::tr("The AppStream file %1 is written.").arg(name);
    return report;
}

ManifestFiles wingetFiles(const Facts &expanded, const Winget::Installer &installer,
                          const QString &folder, const QString &locale, Report &report) {
    Winget::Options options;
    options.locale = locale;
    const Winget::Manifest manifest = Winget::write(expanded, installer, options);
    for (const RuleBreak &rule : Winget::checkRules(expanded, installer, options)) {
        // The identifier and the locale name the files: one that breaks its rule could name a
        // file anywhere, so nothing is written.
        if (rule.element == QLatin1String("PackageIdentifier") ||
            rule.element == QLatin1String("PackageLocale")) {
            report.refusals << Texts::tr("The winget manifest cannot be named: %1")
                                   .arg(rule.message());
            // Goes on instead of returning, so that a bad identifier and a bad locale are both
            // named in one run.
            continue;
        }
        report.formatRules.append({folder, rule});
    }
    report.warnings << Winget::notes(expanded);
    // Any refusal counts, also one the report held before this call. The empty result then gives
    // the caller's loop nothing to add.
    if (!report.refusals.isEmpty())
        return {};
    const QDir dir(folder);
    // Names and bytes stand in the same order (version, installer, locale), because callers pair
    // them by index.
    return {{dir.filePath(manifest.versionName), dir.filePath(manifest.installerName),
             dir.filePath(manifest.localeName)},
            {manifest.version, manifest.installer, manifest.locale}};
}

Report exportWinget(const WingetRequest &request) {
    Report report;
    report.strict = request.strict;
    report.checkOnly = request.checkOnly;
    report.placeholders = placeholdersOf(request.facts);
    const Facts expanded = padFacts(request.facts, -1);
    Winget::Installer installer;
    try {
        installer = Winget::readInstaller(request.installer);
    } catch (const PlatformError &error) {
        report.refusals << withReason(error);
        return report;
    }
    const ManifestFiles files = wingetFiles(expanded, installer, request.folder, request.locale, report);
    if (!report.refusals.isEmpty())
        return report;
    Outputs outputs;
    for (const QString &file : request.factsFiles)
        outputs.reads(file);
    outputs.reads(request.installer);
    for (qsizetype i = 0; i < files.names.size(); ++i)
        outputs.add(files.names.at(i), files.bytes.at(i));
    // Strict and checkOnly take effect in here. The returned bool is not needed, as the report
    // carries the outcome.
    writeOutputs(outputs, report);
    return report;
}

void addChannelFiles(const Sites &sites, const Facts &facts, const QString &installer,
                     Outputs &outputs, Report &report) {
    if (sites.appStream.isEmpty() && sites.wingetFolder.isEmpty())
        return;
    const Facts expanded = padFacts(facts, -1);
    if (!sites.appStream.isEmpty()) {
        try {
            // If appStreamBytes throws, nothing is added; the failure is noted and the winget part
            // below still runs, so the report names the troubles of both.
            outputs.add(sites.appStream, appStreamBytes(expanded, sites.appStream,
                                                        AppStream::defaultMetadataLicense(),
                                                        report));
        } catch (const PlatformError &error) {
            noteWriteFailure(sites.appStream, error, report);
        }
    }
    if (sites.wingetFolder.isEmpty())
        return;
    if (installer.isEmpty()) {
        // The AppStream file may be in the outputs already; with this refusal in the report,
        // writeOutputs writes none of them.
        report.refusals << Texts::tr("The winget manifest needs the installer's checksum: give "
                                     "the installer (installer= in the form's .sites file, or "
                                     "the release's installer)");
        return;
    }
    try {
        const Winget::Installer file = Winget::readInstaller(installer);
        const ManifestFiles files =
            wingetFiles(expanded, file, sites.wingetFolder, Winget::defaultLocale(), report);
        for (qsizetype i = 0; i < files.names.size(); ++i)
            outputs.add(files.names.at(i), files.bytes.at(i));
    } catch (const PlatformError &error) {
        // Noted under the installer's path, since no manifest file has a name until the installer
        // is read.
        noteWriteFailure(installer, error, report);
    }
}

} // namespace velmora::UseCases
