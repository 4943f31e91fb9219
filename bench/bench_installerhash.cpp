// The installer's SHA-256 for the winget manifest (a read loop into QCryptographicHash) against
// sha256sum over the same file, in the same run, both from the page cache after one read to warm
// it. The file is made here: 2 GiB by default, or the size in MiB given as the first argument
// (a small one for a quick look).

#include "BenchSupport.h"

#include "interchange/WingetExport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace velmora;
using namespace velmora::bench;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 2048;
    if (mib <= 0 || QStandardPaths::findExecutable(QStringLiteral("sha256sum")).isEmpty()) {
        std::fprintf(stderr, "usage: bench_installerhash [MiB]; needs sha256sum\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("setup.exe"));
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        // Bytes that do not repeat within a piece, so that nothing is easier to hash than real
        // installers are.
        QByteArray piece(1024 * 1024, Qt::Uninitialized);
        QRandomGenerator random(41);
        random.fillRange(reinterpret_cast<quint32 *>(piece.data()), piece.size() / 4);
        piece.replace(0, 2, "MZ");
        for (qint64 i = 0; i < mib; ++i) {
            piece[2] = char(i);
            if (file.write(piece) != piece.size())
                return 1;
        }
    }
    // Warm the page cache: both then read from memory.
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cat \"$0\" > /dev/null"), name});

    QString theirs;
    const double sum = seconds([&] {
        QProcess process;
        process.start(QStringLiteral("sha256sum"), {name});
        process.waitForFinished(-1);
        theirs = QString::fromLatin1(process.readAllStandardOutput().left(64)).toUpper();
    });
    Winget::Installer installer;
    const double ours = seconds([&] { installer = Winget::readInstaller(name); });
    std::printf("installer of %lld MiB: sha256sum %.2f s, ours %.2f s, ratio %.2f (within 1.5: %s), "
                "same hash: %s\n",
                static_cast<long long>(mib), sum, ours, ours / sum, ours <= 1.5 * sum ? "yes" : "no",
                installer.sha256 == theirs ? "yes" : "no");
    return installer.sha256 == theirs ? 0 : 1;
}
