// Opens and saves large form files and sets the times against a raw read and write of the same
// bytes. Each step runs in a child process of its own, so its peak memory is its own.

#include "BenchSupport.h"

#include "model/CellStore.h"
#include "storage/FormFile.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

using namespace velmora;
using namespace velmora::bench;

namespace {

void fillForm(CellStore &grid, int rows) {
    grid.setColumnCount(5);
    grid.setRowCount(rows);
    const QStringList header{QStringLiteral("Nr."), QString(), QStringLiteral("Before Text"),
                             QStringLiteral("TEXT"), QStringLiteral("After Text")};
    for (int c = 0; c < 5; ++c)
        grid.setCell(c, 0, header[c]);
    for (int r = 1; r < rows; ++r) {
        grid.setCell(0, r, QString::number(r));
        grid.setCell(1, r, QStringLiteral("Comp. Name"));
        grid.setCell(2, r, QStringLiteral("CompanyName="));
        grid.setCell(3, r, QStringLiteral("Acme \"Tools\", Inc. %1").arg(r));
        grid.setCell(4, r, QStringLiteral(";"));
    }
}

// The figures of one open, in a child process of its own.
struct OpenFigures {
    double rawRead = 0;
    double open = 0;
    long peakKiB = 0;
    long beforeKiB = 0;
    qint64 size = 0;
    int rows = 0;
};

void measure(int rows, const QString &folder) {
    const QString form = folder + QStringLiteral("/form.frm");
    const QString raw = folder + QStringLiteral("/raw.frm");
    std::printf("== %d rows\n", rows);

    inChild([&] {
        CellStore grid;
        fillForm(grid, rows);
        QByteArray bytes;
        // Medians of a few rounds, the steps taking turns, so that the page cache and a busy
        // machine weigh on all of them alike. Save is what the window's Save does: the bytes
        // built from the grid, then written safely (a temporary file, synced, renamed).
        std::vector<double> builds, safeWrites, saves, rawWrites, syncedWrites, fills, firstWrites;
        for (int round = 0; round < 5; ++round) {
            // What memory never touched costs here, the floor of any save that builds its
            // bytes in one buffer: a new buffer of the file's size filled once, then written
            // once (the system reads it for the first time).
            if (!bytes.isEmpty()) {
                QByteArray fresh;
                fills.push_back(seconds([&] {
                    fresh.resize(bytes.size());
                    std::memcpy(fresh.data(), bytes.constData(), std::size_t(bytes.size()));
                }));
                firstWrites.push_back(seconds([&] {
                    QFile file(raw);
                    if (file.open(QIODevice::WriteOnly))
                        file.write(fresh);
                }));
            }
            builds.push_back(seconds([&] { bytes = FormFile::write(grid); }));
            safeWrites.push_back(seconds([&] { TextFile::writeFile(form, bytes); }));
            saves.push_back(seconds([&] { FormFile::save(form, grid); }));
            rawWrites.push_back(seconds([&] {
                QFile file(raw);
                if (file.open(QIODevice::WriteOnly))
                    file.write(bytes);
            }));
            syncedWrites.push_back(seconds([&] {
                QFile file(raw);
                if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
                    syncToDisk(file);
            }));
        }
        // The save hands its bytes on in pieces; the file holds what write gives at once.
        {
            QFile saved(form);
            const bool same = saved.open(QIODevice::ReadOnly) && saved.readAll() == bytes;
            std::printf("save writes the bytes of write: %s\n", same ? "yes" : "NO");
        }
        const double build = median(builds), safeWrite = median(safeWrites),
                     save = median(saves), rawWrite = median(rawWrites),
                     synced = median(syncedWrites);
        const double mb = bytes.size() / 1e6;
        std::printf("file %.1f MB\n", mb);
        std::printf("save %.3f s (%.0f MB/s): build %.3f s, safe write with its sync %.3f s\n",
                    save, mb / save, build, safeWrite);
        std::printf("raw write %.3f s (%.0f MB/s); raw write and sync %.3f s (%.0f MB/s)\n",
                    rawWrite, mb / rawWrite, synced, mb / synced);
        // A safe write syncs its file before the rename, so the raw write it is set against
        // syncs too; the ratios to a raw write without a sync are shown beside them.
        std::printf("save ratio %.1f to raw write and sync (%.1f without sync); safe write alone "
                    "%.1f (%.1f without sync); build alone %.1f\n",
                    save / synced, save / rawWrite, safeWrite / synced, safeWrite / rawWrite,
                    build / rawWrite);
        std::printf("a new buffer of the file's size: filled %.3f s, then written %.3f s\n",
                    median(fills), median(firstWrites));
    });

    // What Open File does: the whole file read and checked, then the grid filled. Each round
    // is a child of its own, so its peak memory is its own; the raw read of the same bytes
    // comes just before the open in the same child.
    std::vector<double> rawReads, opens;
    OpenFigures last;
    long peak = 0;
    for (int round = 0; round < 3; ++round) {
        const OpenFigures figures = inChild<OpenFigures>([&] {
            OpenFigures f;
            f.beforeKiB = peakKiB();
            {
                QFile file(raw);
                f.rawRead = seconds([&] {
                    if (file.open(QIODevice::ReadOnly))
                        f.size = file.readAll().size();
                });
            }
            CellStore grid;
            f.open = seconds([&] { grid = FormFile::readForm(form); });
            f.peakKiB = peakKiB();
            f.rows = grid.rowCount();
            return f;
        });
        rawReads.push_back(figures.rawRead);
        opens.push_back(figures.open);
        peak = std::max(peak, figures.peakKiB);
        last = figures;
    }
    const double rawRead = median(rawReads), open = median(opens);
    const double mb = last.size / 1e6;
    std::printf("raw read %.3f s (%.0f MB/s); open %.3f s (%.0f MB/s); open ratio to raw read "
                "%.1f; rows %d\n",
                rawRead, mb / rawRead, open, mb / open, open / rawRead, last.rows);
    std::printf("open peak %ld MiB (%ld MiB before), %.1f x file size (%.1f x above the start)\n",
                peak / 1024, last.beforeKiB / 1024, peak * 1024.0 / last.size,
                (peak - last.beforeKiB) * 1024.0 / last.size);

    inChild([&] {
        // Saving the opened form again gives the same bytes.
        CellStore grid = FormFile::readForm(form);
        const QByteArray again = FormFile::write(grid);
        QFile file(form);
        const bool same = file.open(QIODevice::ReadOnly) && file.readAll() == again;
        const double reopen = seconds([&] {
            TextFile::writeFile(form, again);
            FormFile::read(TextFile::readFile(form), grid);
        });
        std::printf("save and reopen %.3f s, same bytes: %s\n", reopen, same ? "yes" : "NO");
    });
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    for (int rows : {100000, 1000000})
        measure(rows, dir.path());
    return 0;
}
