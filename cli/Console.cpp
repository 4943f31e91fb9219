/*
 * Prefixes a command's messages with "velmora: " and writes them to standard error, and turns the
 * exceptions of a command's work into an exit status. The printing methods share one helper that
 * encodes and flushes the text; they differ in whether they close the sentence and whether quiet
 * silences them. guarded calls back into usageError and error, so a command can simply throw.
 */
#include "cli/Console.h"

#include "platform/Errors.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

#include <cstdio>

namespace velmora::cli {

namespace {

// To standard error, with the bytes of file names as they were given. A message that cannot be
// written has nowhere else to go.
void toStandardError(const QString &text) {
    const QByteArray bytes = TextFile::encodeName(text);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

QString Console::sentence(const QString &message) {
    QString text = message.trimmed();
    // "Cannot open file" becomes "Cannot open file.", while "Really?" stays as it is; an empty
    // message becomes a lone full stop.
    if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char('!')) &&
        !text.endsWith(QLatin1Char('?')))
        text += QLatin1Char('.');
    return text;
}

QString Console::outputName(const QString &fileName) {
    return TextFile::isStandardStream(fileName)
               ? QCoreApplication::translate("CommandLine", "standard output")
               : fileName;
}

void Console::error(const PlatformError &error) {
    fail(messageWithReason(error));
}

void Console::fail(const QString &message) {
    toStandardError(QStringLiteral("velmora: ") + sentence(message) + QLatin1Char('\n'));
}

void Console::warn(const QString &message) {
    if (!quiet)
        toStandardError(QStringLiteral("velmora: ") + message.trimmed() + QLatin1Char('\n'));
}

void Console::report(const QString &message) {
    toStandardError(QStringLiteral("velmora: ") + message.trimmed() + QLatin1Char('\n'));
}

void Console::usageError(const QString &message) {
    const QString hint = QCoreApplication::translate("CommandLine", "Try 'velmora --help'.");
    toStandardError(QStringLiteral("velmora: ") + sentence(message) + QLatin1Char('\n') + hint +
                    QLatin1Char('\n'));
}

int Console::guarded(const std::function<int()> &command) {
    try {
        // The command's own status passes through unchanged, and an exception of a type not caught
        // below leaves guarded.
        return command();
    } catch (const UnknownLineError &error) {
        usageError(error.message());
        return ExitUsage;
    } catch (const PlatformError &error) {
        this->error(error);
        return ExitFailed;
    }
}

} // namespace velmora::cli
