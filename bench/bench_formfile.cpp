// Opens and saves large form files and sets the times against a raw read and write of the same
// bytes. Each step runs in a child process of its own, so its peak memory is its own.

#include "BenchSupport.h"

#include "model/CellStore.h"
#include "storage/FormFile.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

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

void measure(int rows, const QString &folder) {
    const QString form = folder + QStringLiteral("/form.frm");
    const QString raw = folder + QStringLiteral("/raw.frm");
    std::printf("== %d rows\n", rows);

    inChild([&] {
        CellStore grid;
        fillForm(grid, rows);
        QByteArray bytes;
        // Medians of a few rounds, the three steps taking turns, so that the page cache and a
        // busy machine weigh on all of them alike.
        std::vector<double> builds, saves, rawWrites;
        for (int round = 0; round < 5; ++round) {
            builds.push_back(seconds([&] { bytes = FormFile::write(grid); }));
            saves.push_back(seconds([&] { TextFile::writeFile(form, bytes); }));
            rawWrites.push_back(seconds([&] {
                QFile file(raw);
                if (file.open(QIODevice::WriteOnly))
                    file.write(bytes);
            }));
        }
        const double build = median(builds), save = median(saves), rawWrite = median(rawWrites);
        const double mb = bytes.size() / 1e6;
        std::printf("file %.1f MB\n", mb);
        std::printf("write: build %.3f s + save %.3f s = %.3f s (%.0f MB/s); raw write %.3f s "
                    "(%.0f MB/s); ratio %.1f\n",
                    build, save, build + save, mb / (build + save), rawWrite, mb / rawWrite,
                    (build + save) / rawWrite);
    });

    double rawRead = 0;
    inChild([&] {
        QByteArray bytes;
        rawRead = seconds([&] {
            QFile file(raw);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        });
        std::printf("raw read %.3f s (%.0f MB/s), peak %ld MiB\n", rawRead,
                    bytes.size() / 1e6 / rawRead, peakKiB() / 1024);
    });

    inChild([&] {
        const long before = peakKiB();
        CellStore grid;
        qint64 size = 0;
        double rawAgain = 0;
        {
            QFile file(raw);
            rawAgain = seconds([&] {
                if (file.open(QIODevice::ReadOnly))
                    size = file.readAll().size();
            });
        }
        // What Open File does: the whole file read and checked, then the grid filled.
        const double open = seconds([&] { grid = FormFile::readForm(form); });
        const long peak = peakKiB();
        const double mb = size / 1e6;
        std::printf("open %.3f s (%.0f MB/s); ratio to raw read %.1f; rows %d\n", open, mb / open,
                    open / rawAgain, grid.rowCount());
        std::printf("open peak %ld MiB (%ld MiB before), %.1f x file size (%.1f x above the "
                    "start)\n",
                    peak / 1024, before / 1024, peak * 1024.0 / size,
                    (peak - before) * 1024.0 / size);
        // Saving the opened form again gives the same bytes.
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
