/*
 * Creates a site's form file and settings file, from the labels of a sample or from a ready-made
 * shape. newLayout() validates the request, builds the layout, loads the settings the site already
 * has and merges into them, and then hands both files to one Outputs. A stage that fails returns
 * the report at once, so writing starts only after the earlier stages have passed. The remaining
 * functions read a sample's text and find and name the shapes.
 */
#include "document/NewLayout.h"

#include "document/Outputs.h"
#include "interchange/PadFormat.h"
#include "model/SiteText.h"
#include "platform/Errors.h"
#include "storage/FormFile.h"
#include "storage/SiteSettingsFile.h"
#include "storage/TextCodec.h"
#include "storage/TextFile.h"

#include "platform/ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velmora::UseCases {

namespace {

// Lends the free functions a tr() with the translation context NewLayout.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(NewLayout)
};

// No site's form runs near this; a larger file is not a sample.
constexpr qint64 MaxSampleBytes = qint64(4) << 20;

} // namespace

QString sampleText(const QByteArray &bytes) {
    // Detection works on the untouched bytes, because the encoding decides which byte-order mark
    // is stripped.
    const TextCodec::Encoding encoding = TextCodec::detect(bytes);
    QString text;
    TextCodec::decodeInto(text, encoding, TextCodec::withoutByteOrderMark(bytes, encoding));
    return text;
}

QString readSample(const QString &fileName) {
    // One byte beyond the limit is asked for, so an oversized file shows itself without being read
    // whole: exactly 4194304 bytes pass, 4194305 are refused.
    const QByteArray bytes = TextFile::readFile(fileName, MaxSampleBytes + 1);
    if (bytes.size() > MaxSampleBytes)
        throw PlatformError(
            Texts::tr("%1 is larger than a site's sample can be (4 MiB)").arg(fileName));
    return sampleText(bytes);
}

const LayoutSample::Names &layoutNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const LayoutSample::Names names(Pad::lineNames());
    return names;
}

Report newLayout(const NewLayoutRequest &request) {
    Report report;
    report.strict = request.strict;
    // Stays empty when no pattern is given, and layoutOf() then works from the sample's own texts.
    std::optional<LayoutSample::Wrap> wrap;
    if (!request.wrap.isEmpty()) {
        QString error;
        wrap = LayoutSample::Wrap::parse(request.wrap, &error);
        if (!wrap) {
            report.refusals << error;
            return report;
        }
    }
    const QList<LayoutSample::Problem> problems =
        LayoutSample::problems(request.labels, layoutNames());
    // Strict turns the same findings from warnings into refusals; all of them are listed before
    // the run stops.
    for (const LayoutSample::Problem &problem : problems) {
        if (request.strict)
            report.refusals << problem.text();
        else
            report.warnings << problem.text();
    }
    if (request.strict && !problems.isEmpty()) {
        // Comes on top of the single findings: three bad labels give four refusals.
        report.refusals << (problems.size() == 1
                                ? Texts::tr("Nothing is written: a label of the sample has no "
                                            "line of its own (--strict)")
                                : Texts::tr("Nothing is written: %1 labels of the sample have no "
                                            "line of their own (--strict)")
                                      .arg(problems.size()));
        return report;
    }
    LayoutSample::Layout layout;
    SiteSettings shapeSettings;
    if (!request.shape.isEmpty()) {
        try {
            layout.grid = FormFile::readForm(request.shape);
            shapeSettings =
                SiteSettingsFile::load(SiteSettingsFile::fileFor(request.shape)).settings;
        } catch (const PlatformError &error) {
            // The system's reason lives in FileFailure, a separate base class that a PlatformError
            // may or may not have, so a cast across the bases looks for it.
            const auto *failure = dynamic_cast<const FileFailure *>(&error);
            report.refusals << (failure && !failure->reason().isEmpty()
                                    ? error.message() + QStringLiteral(": ") + failure->reason()
                                    : error.message());
            return report;
        }
        // A count stored in the shape's settings is preferred; without one it is derived from the
        // grid.
        layout.lines =
            shapeSettings.lines > 0 ? shapeSettings.lines : SiteText::siteLines(layout.grid);
    } else {
        layout = LayoutSample::layoutOf(request.labels, wrap);
        if (layout.lines == 0) {
            report.refusals << Texts::tr("No label of the sample names a line: nothing is written");
            return report;
        }
    }

    // The site's other settings stay as they are; the site text ends after the sample's rows.
    const QString settingsFile = SiteSettingsFile::fileFor(request.output);
    SiteSettings settings;
    try {
        const SiteSettingsFile::Loaded loaded = SiteSettingsFile::load(settingsFile);
        for (const SiteSettings::Warning &warning : loaded.warnings)
            report.settingsWarnings << siteName(request.output) + QStringLiteral(": ") +
                                           QFileInfo(settingsFile).fileName() +
                                           QStringLiteral(", ") + warning.text();
        settings = loaded.settings;
    } catch (const PlatformError &error) {
        // Going on without the loaded settings would replace the site's file with defaults, so the
        // run ends here and reports the file as not written.
        const auto *failure = dynamic_cast<const FileFailure *>(&error);
        report.notWritten.append(
            {settingsFile, error.message(), failure ? failure->reason() : QString()});
        return report;
    }
    // None and Keep are taken to mean that the site has made no choice; any other value of its own
    // outranks the shape's.
    if (!request.shape.isEmpty()) {
        // The shape's own way of writing facts, unless the site has one already.
        if (settings.escape == SiteSettings::Escape::None)
            settings.escape = shapeSettings.escape;
        if (settings.breaks == SiteSettings::Breaks::Keep)
            settings.breaks = shapeSettings.breaks;
    }
    // Set last and unconditionally, since the old count belongs to the layout being replaced.
    settings.lines = layout.lines;

    Outputs outputs;
    // The inputs are registered before check(), which refuses a target that is the same file as
    // one of them.
    for (const QString &read : request.reads)
        outputs.reads(read);
    // Both files go into one set, so a failure while staging either of them leaves the two as they
    // were.
    outputs.add(request.output, FormFile::write(layout.grid));
    outputs.add(settingsFile, settings.toBytes());
    if (!outputs.check(report))
        return report;
    // The last point where strict can stop the run with both files untouched.
    if (request.strict && report.strictFindings() > 0)
        return report;
    outputs.write(report);
    if (report.failed())
        return report;
    const QString site = QFileInfo(settingsFile).fileName();
    if (!request.shape.isEmpty()) {
        report.summary = Texts::tr("%1 is written from the shape \"%2\" (%3).")
                             .arg(request.output, shapeName(request.shape), site);
        return report;
    }
    report.summary =
        layout.lines == 1
            ? Texts::tr("%1 holds 1 line of the sample; its site text ends after it (%2).")
                  .arg(request.output, site)
            : Texts::tr("%1 holds %2 lines of the sample; its site text ends after them (%3).")
                  .arg(request.output, QString::number(layout.lines), site);
    return report;
}

QStringList readyMadeShapes() {
    // The folders are tried in order and the first that holds a readable form file supplies the
    // whole list; results from several folders are not merged.
    QStringList folders{ProgramPaths::folder() + QStringLiteral("layouts"),
                        ProgramPaths::folder() + QStringLiteral("../share/velmora/layouts")};
    folders += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                         QStringLiteral("velmora/layouts"),
                                         QStandardPaths::LocateDirectory);
    for (const QString &folder : std::as_const(folders)) {
        const QDir dir(folder);
        const QStringList names =
            dir.entryList({QStringLiteral("*.frm")}, QDir::Files | QDir::Readable, QDir::Name);
        // A folder that does not exist gives an empty list as well and is passed over.
        if (names.isEmpty())
            continue;
        QStringList files;
        // cleanPath() resolves the ".." of the second folder, so a program in /usr/bin/ gives
        // paths under /usr/share/velmora/layouts.
        for (const QString &name : names)
            files << QDir::cleanPath(dir.absoluteFilePath(name));
        return files;
    }
    return {};
}

QString shapeName(const QString &shapeFile) {
    // Cuts only the last suffix, so my.shape.frm is shown as my.shape. The comparisons below are
    // case-sensitive.
    const QString base = QFileInfo(shapeFile).completeBaseName();
    if (base == QLatin1String("key-value"))
        return Texts::tr("Key: value");
    if (base == QLatin1String("html-definition-list"))
        return Texts::tr("HTML definition list");
    if (base == QLatin1String("bbcode"))
        return Texts::tr("BBCode");
    if (base == QLatin1String("markdown-table"))
        return Texts::tr("Markdown table");
    return base;
}

} // namespace velmora::UseCases
