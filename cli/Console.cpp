#include "cli/Console.h"

#include <QCoreApplication>

#include <cstdio>

namespace velmora::cli {

namespace {

bool writeAll(std::FILE *stream, const QByteArray &bytes) {
    const std::size_t size = std::size_t(bytes.size());
    const bool whole = std::fwrite(bytes.constData(), 1, size, stream) == size;
    return std::fflush(stream) == 0 && whole;
}

} // namespace

bool Console::write(const QByteArray &bytes) {
    return writeAll(stdout, bytes);
}

void Console::print(const QString &text) {
    writeAll(stdout, text.toUtf8());
}

void Console::fail(const QString &message) {
    writeAll(stderr, (QStringLiteral("velmora: ") + message + QStringLiteral(".\n")).toUtf8());
}

void Console::note(const QString &message) {
    writeAll(stderr, (QStringLiteral("velmora: ") + message + QLatin1Char('\n')).toUtf8());
}

void Console::usageError(const QString &message) {
    const QString hint = QCoreApplication::translate("CommandLine", "Try 'velmora --help'.");
    writeAll(stderr,
             (QStringLiteral("velmora: ") + message + QLatin1Char('\n') + hint + QLatin1Char('\n'))
                 .toUtf8());
}

} // namespace velmora::cli
