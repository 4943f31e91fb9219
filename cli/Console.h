#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::cli {

// The exit statuses of the command line.
enum ExitStatus { ExitWritten = 0, ExitFailed = 1, ExitUsage = 2 };

// Standard output and standard error of a command.
class Console {
public:
    // Bytes to standard output as they are; false when they could not all be written.
    bool write(const QByteArray &bytes);
    // Text to standard output in UTF-8.
    void print(const QString &text);
    // A failure as the error box shows it: "velmora: " + message + ".".
    void fail(const QString &message);
    // A remark on standard error: "velmora: " + message, as it stands.
    void note(const QString &message);
    // A usage error, with a pointer to the help.
    void usageError(const QString &message);
};

} // namespace velmora::cli
