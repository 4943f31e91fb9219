#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace velmora {

// A failure of a platform call (file, settings, number conversion). The message is the text the
// user sees in the error box, before its full stop is added.
class PlatformError : public std::exception {
public:
    explicit PlatformError(QString message);
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Why a file could not be read or written, in the system's words ("No such file or directory",
// "Is a directory", "Permission denied", "No space left on device"), carried by the errors that
// the file layer raises. The window's error box and the command line both add the reason after
// the message (messageWithReason).
class FileFailure {
public:
    explicit FileFailure(QString reason) : m_reason(std::move(reason)) {}
    virtual ~FileFailure() = default;
    const QString &reason() const { return m_reason; }
    // The system's text for an errno value.
    static QString ofError(int error);

private:
    QString m_reason;
};

// The error's message, and after it the reason a file failed, where the system gave one:
// "Cannot create file x.frm: Permission denied".
QString messageWithReason(const PlatformError &error);

// "Cannot create file %s"
class FileCreateError : public PlatformError {
public:
    explicit FileCreateError(const QString &fileName);
};

// "Cannot open file %s"
class FileOpenError : public PlatformError {
public:
    explicit FileOpenError(const QString &fileName);
};

// "'%s' is not a valid integer value"
class ConvertError : public PlatformError {
public:
    explicit ConvertError(const QString &text);
};

// "Failed to Save Stream"
class StreamError : public PlatformError {
public:
    StreamError();
};

// Settings store failures: "Failed to create key %s", "Failed to set data for '%s'",
// "Invalid data type for '%s'".
class SettingsError : public PlatformError {
public:
    static SettingsError cannotCreateKey(const QString &key);
    static SettingsError cannotSetData(const QString &valueName);
    static SettingsError invalidDataType(const QString &valueName);

private:
    using PlatformError::PlatformError;
};

// A name given for a line ("AppVersion", "26") that names none of the 81 lines.
class UnknownLineError : public PlatformError {
public:
    // "'%s' names no line"
    explicit UnknownLineError(const QString &name);
};

// A fact named for a line of pages "Another" when all 24 of them are taken.
class NoFreeLineError : public PlatformError {
public:
    // "'%s' names no line yet, and no line of pages "Another" is free for it"
    explicit NoFreeLineError(const QString &name);
};

// A file that is read whole and refused before anything uses it, because it is not a form file.
class FormFileError : public PlatformError {
public:
    // "'%s' is not a form file"
    static FormFileError notAForm(const QString &fileName);
    // "'%s' is not a form file: it is empty"
    static FormFileError empty(const QString &fileName);
    // "'%s', line %d: the key '%s' is not a number"
    static FormFileError badKey(const QString &fileName, int line, const QString &key);
    // "'%s' is cut off: it ends inside a quoted text"
    static FormFileError cutOff(const QString &fileName);

private:
    using PlatformError::PlatformError;
};

// The integer the platform's conversion reads from the text, or nothing when it reads none.
std::optional<int> parseInt(const QString &text);

// Reads a whole decimal integer as the platform's conversion does: optional blanks-free sign and
// digits (or $hex); anything else raises ConvertError with the text.
int toInt(const QString &text);

} // namespace velmora
