#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace velmora {
class PlatformError;
}

namespace velmora::cli {

// The exit statuses of the command line.
enum ExitStatus { ExitWritten = 0, ExitFailed = 1, ExitUsage = 2 };

// Standard error of a command (standard output is written as the file "-", TextFile::writeFile).
// Every message starts with "velmora: "; a failure ends with one full stop (or the sign that ends
// its sentence already); file names in it keep their bytes.
class Console {
public:
    // With quiet set, warnings are not printed; errors always are.
    bool quiet = false;

    // A failure: the error box's message, then the reason the system gave, if any.
    void error(const PlatformError &error);
    // A failure in words of its own.
    void fail(const QString &message);
    // A remark that does not fail the command, as it stands, unless quiet.
    void warn(const QString &message);
    // A line of a failure's details, as it stands, quiet or not.
    void report(const QString &message);
    // A usage error, with a pointer to the help.
    void usageError(const QString &message);

    // Runs a command, the one guard of the commands: a name that names no line is a usage
    // error (exit 2), any other failure is told with its reason (exit 1).
    int guarded(const std::function<int()> &command);

    // The message as a sentence: a full stop added unless it ends one already.
    static QString sentence(const QString &message);
    // The text an output's name stands for in messages: "standard output" for -.
    static QString outputName(const QString &fileName);
};

} // namespace velmora::cli
