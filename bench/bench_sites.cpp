// Export for All Sites for 100 full layouts with one set of facts (read each layout, work out its
// site text, check every target, write them all safely at once) against writing the same bytes
// with plain file writes, with the part of it spent in memory (reading the layouts, making the
// texts) and the safe writes alone; and the
// command line doing the same for the 100 layouts, process start to exit, against the same
// program printing --version (the floor of starting it). Both measured in the same run.

#include "BenchSupport.h"

#include "document/ExportForAllSites.h"
#include "document/Report.h"
#include "model/CellStore.h"
#include "model/LineOrder.h"
#include "model/SiteText.h"
#include "storage/FormFile.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace velmora;
using namespace velmora::bench;

namespace {

constexpr int Layouts = 100;

// A full form: the 81 lines in a shuffled order, wrapped in texts of the site's own, with texts of
// a typical length and a long Description.
CellStore fullForm(int site, QRandomGenerator &random) {
    CellStore form;
    form.setColumnCount(GridColumn::Count);
    form.setRowCount(LineOrder::GridRows);
    const QStringList header{QStringLiteral("Nr."), QString(), QStringLiteral("Before Text"),
                             QStringLiteral("TEXT"), QStringLiteral("After Text")};
    for (int c = 0; c < GridColumn::Count; ++c)
        form.setCell(c, 0, header.at(c));
    std::vector<int> keys;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key)
        keys.push_back(key);
    std::shuffle(keys.begin(), keys.end(), random);
    for (int row = 1; row <= FieldCatalogue::LineCount; ++row) {
        const int key = keys[std::size_t(row - 1)];
        form.setCell(GridColumn::Key, row, QString::number(key));
        form.setCell(GridColumn::Label, row, FieldCatalogue::fixedGridLabel(key));
        form.setCell(GridColumn::Before, row,
                     QStringLiteral("<site%1 line=\"%2\">").arg(site).arg(key));
        form.setCell(
            GridColumn::Text, row,
            key == FieldCatalogue::DescriptionKey
                ? QStringLiteral("A first paragraph of a description.\r\nA second one.\r\n")
                      .repeated(20)
                : QStringLiteral("Line %1 text, of a length a site asks for").arg(key));
        form.setCell(GridColumn::After, row, QStringLiteral("</site%1>").arg(site));
    }
    return form;
}

struct Figures {
    double ours = 0;
    double plain = 0;
    double safePlain = 0;
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir folder(dir.path());
    folder.mkpath(QStringLiteral("layouts"));
    folder.mkpath(QStringLiteral("out"));
    folder.mkpath(QStringLiteral("plain"));
    folder.mkpath(QStringLiteral("safe"));
    folder.mkpath(QStringLiteral("cli"));

    QRandomGenerator random(51);
    const CellStore factsForm = fullForm(0, random);
    TextFile::writeFile(folder.filePath(QStringLiteral("facts.frm")), FormFile::write(factsForm));
    const Facts facts = Facts::fromForm(factsForm, QStringList());
    QStringList layouts;
    qint64 layoutBytes = 0;
    for (int site = 1; site <= Layouts; ++site) {
        const QString name = folder.filePath(
            QStringLiteral("layouts/site%1.frm").arg(site, 3, 10, QLatin1Char('0')));
        const QByteArray bytes = FormFile::write(fullForm(site, random));
        TextFile::writeFile(name, bytes);
        layouts << name;
        layoutBytes += bytes.size();
    }

    // The bytes the baselines write: the same site texts, worked out once beforehand.
    std::vector<QByteArray> texts;
    qint64 textBytes = 0;
    for (const QString &layout : layouts) {
        texts.push_back(Preview::exportBytes(
            SiteText::forLayout(FormFile::readForm(layout), facts, {}, SiteText::Checks::Skip).text));
        textBytes += texts.back().size();
    }
    const auto plainName = [&](const char *sub, int i) {
        return folder.filePath(QStringLiteral("%1/site%2.txt").arg(QLatin1String(sub)).arg(i));
    };

    // Rounds take turns, so that the page cache and a busy machine weigh on all alike.
    std::vector<double> ours, plain, safe, memory, reads;
    for (int round = 0; round < 7; ++round) {
        ours.push_back(seconds([&] {
            // Export for All Sites as the window and the command line run it: every text made
            // and checked first, then all written at once.
            UseCases::SitesExportRequest request;
            request.sites.folder = folder.filePath(QStringLiteral("out"));
            request.sites.layouts = layouts;
            request.facts = facts;
            const UseCases::Report report = UseCases::exportForAllSites(request);
            if (report.written.size() != Layouts)
                std::printf("!! only %d of %d written\n", int(report.written.size()), Layouts);
        }));
        plain.push_back(seconds([&] {
            for (int i = 0; i < Layouts; ++i) {
                QFile file(plainName("plain", i));
                if (file.open(QIODevice::WriteOnly))
                    file.write(texts[std::size_t(i)]);
            }
        }));
        safe.push_back(seconds([&] {
            for (int i = 0; i < Layouts; ++i)
                TextFile::writeFile(plainName("safe", i), texts[std::size_t(i)]);
        }));
        memory.push_back(seconds([&] {
            qint64 size = 0;
            for (const QString &layout : layouts)
                size += Preview::exportBytes(SiteText::forLayout(FormFile::readForm(layout), facts,
                                                                 {}, SiteText::Checks::Skip)
                                                 .text)
                            .size();
            if (size != textBytes)
                std::printf("!! site texts differ in size\n");
        }));
        reads.push_back(seconds([&] {
            int rows = 0;
            for (const QString &layout : layouts)
                rows += FormFile::readForm(layout).rowCount();
            if (rows != Layouts * LineOrder::GridRows)
                std::printf("!! layouts read with %d rows\n", rows);
        }));
    }
    // The export writes exactly what the baselines write.
    for (int i = 0; i < Layouts; ++i) {
        if (TextFile::readFile(folder.filePath(
                QStringLiteral("out/site%1.txt").arg(i + 1, 3, 10, QLatin1Char('0')))) !=
            texts[std::size_t(i)])
            std::printf("!! site text %d differs\n", i + 1);
    }

    const double o = median(ours), p = median(plain), s = median(safe), m = median(memory),
                 r = median(reads);
    std::printf("Export for All Sites: %d full layouts (%.1f MB read), %.1f MB of site texts "
                "written, median of 7 rounds\n",
                Layouts, layoutBytes / 1e6, textBytes / 1e6);
    std::printf("  velmora  : %8.1f ms  (read and check each layout, site text, safe write)\n",
                o * 1e3);
    std::printf("  baseline : %8.1f ms  (plain file writes of the same bytes)\n", p * 1e3);
    std::printf("  ratio    : %8.2f x\n", o / p);
    std::printf("  of which : %8.1f ms  reading the layouts and working out the site texts, in "
                "memory\n",
                m * 1e3);
    std::printf("             %8.1f ms  reading the layouts alone, so %.1f ms for the %d site "
                "texts (Apply Layout, GridToFields, FieldsToGrid, the text, its bytes)\n",
                r * 1e3, (m - r) * 1e3, Layouts);
    std::printf("             %8.1f ms  the same bytes written safely alone (temporary file, "
                "synced, put in place)\n",
                s * 1e3);
    // The sync of each safe write is most of the figure on a real disk; this ratio shows what
    // the work itself adds to the safe writes that the export must make anyway.
    std::printf("  ratio to the safe writes alone: %.2f x\n", o / s);
    // The work in memory alone, against the same plain writes.
    std::printf("  ratio of the work in memory to the plain writes: %.2f x\n", m / p);

    // The command line for the same 100 layouts, against starting the program for --version.
    const auto run = [](const QStringList &arguments) {
        return seconds([&] {
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(QStringLiteral(VELMORA_EXECUTABLE), arguments);
            process.waitForFinished(-1);
            if (process.exitCode() != 0)
                std::printf("!! velmora %s ended with %d\n",
                            qPrintable(arguments.join(QLatin1Char(' '))), process.exitCode());
        });
    };
    const QStringList exportArguments =
        QStringList{QStringLiteral("export"), QStringLiteral("--facts"),
                    folder.filePath(QStringLiteral("facts.frm"))} +
        layouts + QStringList{QStringLiteral("-o"), folder.filePath(QStringLiteral("cli"))};
    // A release of the same sites, as a facts form's NAME.sites names them (nothing to set).
    {
        QByteArray sitesFile = "folder=release\n";
        for (const QString &layout : layouts)
            sitesFile += "layout=" + layout.toUtf8() + "\n";
        QFile file(folder.filePath(QStringLiteral("facts.sites")));
        if (!file.open(QIODevice::WriteOnly) || file.write(sitesFile) != sitesFile.size())
            std::printf("!! facts.sites not written\n");
    }
    const QStringList releaseArguments{QStringLiteral("release"),
                                       folder.filePath(QStringLiteral("facts.frm")),
                                       QStringLiteral("--quiet")};
    std::vector<double> exports, releases, versions;
    for (int round = 0; round < 7; ++round) {
        exports.push_back(run(exportArguments));
        releases.push_back(run(releaseArguments));
        versions.push_back(run({QStringLiteral("--version")}));
    }
    const double e = median(exports), v = median(versions);
    std::printf("velmora export --facts facts.frm <%d layouts> -o DIR, process start to exit, "
                "median of 7\n",
                Layouts);
    std::printf("  velmora  : %8.1f ms\n", e * 1e3);
    std::printf("  baseline : %8.1f ms  (velmora --version)\n", v * 1e3);
    std::printf("  ratio    : %8.2f x\n", e / v);
    const double rel = median(releases);
    std::printf("velmora release facts.frm (its facts.sites names the %d layouts), median of 7\n",
                Layouts);
    std::printf("  velmora  : %8.1f ms\n", rel * 1e3);
    std::printf("  baseline : %8.1f ms  (velmora --version)\n", v * 1e3);
    std::printf("  ratio    : %8.2f x\n", rel / v);

    // A release of 1,000 sites, process start to exit, against copying the same texts with cp
    // and waiting for the disk with sync: the floor of putting that many files safely on disk.
    constexpr int ManySites = 1000;
    folder.mkpath(QStringLiteral("many"));
    {
        QByteArray sitesFile = "folder=many-texts\npad=many-texts/pad_file.xml\n";
        const QByteArray layout = "\"Nr.\",\"\",\"Before Text\",\"TEXT\",\"After Text\"\r\n"
                                  "\"25\",\"N\",\"Name: \",\"x\",\"\"\r\n"
                                  "\"26\",\"V\",\"Version: \",\"x\",\"\"\r\n"
                                  "\"37\",\"U\",\"Download: \",\"x\",\"\"\r\n";
        for (int site = 0; site < ManySites; ++site) {
            const QString name = folder.filePath(QStringLiteral("many/site%1.frm").arg(site, 4, 10, QLatin1Char('0')));
            TextFile::writeFile(name, layout);
            sitesFile += "layout=many/" + QFileInfo(name).fileName().toUtf8() + "\n";
        }
        TextFile::writeFile(folder.filePath(QStringLiteral("many.sites")), sitesFile);
        TextFile::writeFile(folder.filePath(QStringLiteral("many.frm")), FormFile::write(factsForm));
    }
    const auto shell = [&folder](const QString &command) {
        return seconds([&] {
            QProcess process;
            process.setWorkingDirectory(folder.path());
            process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
            process.waitForFinished(-1);
            if (process.exitCode() != 0)
                std::printf("!! %s ended with %d\n", qPrintable(command), process.exitCode());
        });
    };
    // VELMORA_BEFORE names another build of the program (an earlier one) to time beside it.
    const QString before = qEnvironmentVariable("VELMORA_BEFORE");
    std::vector<double> manyReleases, copies, earlier;
    for (int round = 0; round < 5; ++round) {
        manyReleases.push_back(run({QStringLiteral("release"),
                                    folder.filePath(QStringLiteral("many.frm")),
                                    QStringLiteral("AppVersion=%1.0").arg(round + 2),
                                    QStringLiteral("--quiet")}));
        if (!before.isEmpty())
            earlier.push_back(shell(before + QStringLiteral(" release many.frm AppVersion=%1.1 "
                                                            "--quiet")
                                                 .arg(round + 2)));
        copies.push_back(shell(QStringLiteral("rm -rf many-copy && cp -r many-texts many-copy "
                                              "&& cp many.frm many.col many-copy/ && sync")));
    }
    const double mr = median(manyReleases), cs = median(copies);
    std::printf("velmora release of %d sites and a PAD file, process start to exit, median of 5\n",
                ManySites);
    std::printf("  velmora  : %8.1f ms\n", mr * 1e3);
    std::printf("  baseline : %8.1f ms  (cp of the same texts and the form, then sync)\n",
                cs * 1e3);
    std::printf("  ratio    : %8.2f x\n", mr / cs);
    if (!earlier.empty())
        std::printf("  before   : %8.1f ms  (%s), ratio %.2f x\n", median(earlier) * 1e3,
                    qPrintable(before), median(earlier) / cs);
    return 0;
}
