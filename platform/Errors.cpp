/*
 * Builds the texts of the platform's errors and reads integers strictly. Each error class only
 * words its message and hands it to PlatformError, which keeps it as a QString and as UTF-8 for
 * what(). parseInt() holds the number rules and answers with nothing on bad input; toInt() turns
 * that answer into a ConvertError.
 */
#include "platform/Errors.h"

#include <cstring>
#include <limits>

namespace velmora {

// The UTF-8 copy is made from m_message, not from the moved parameter, and relies on m_message
// being declared first. what() points into that copy, so its text lives as long as the error.
PlatformError::PlatformError(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

QString FileFailure::ofError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString messageWithReason(const PlatformError &error) {
    QString message = error.message();
    // FileFailure is not derived from PlatformError. The cast finds it in an error that inherits
    // from both, and gives null for the others.
    if (const auto *failure = dynamic_cast<const FileFailure *>(&error);
        failure && !failure->reason().isEmpty()) {
        QString reason = failure->reason();
        // Full stops are taken off the end, so that one added later is not doubled.
        while (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        message += QStringLiteral(": ") + reason;
    }
    return message;
}

FileCreateError::FileCreateError(const QString &fileName)
    : PlatformError(QStringLiteral("Cannot create file %1").arg(fileName)) {}

FileOpenError::FileOpenError(const QString &fileName)
    : PlatformError(QStringLiteral("Cannot open file %1").arg(fileName)) {}

ConvertError::ConvertError(const QString &text)
    : PlatformError(QStringLiteral("'%1' is not a valid integer value").arg(text)) {}

StreamError::StreamError() : PlatformError(QStringLiteral("Failed to Save Stream")) {}

SettingsError SettingsError::cannotCreateKey(const QString &key) {
    return SettingsError(QStringLiteral("Failed to create key %1").arg(key));
}

SettingsError SettingsError::cannotSetData(const QString &valueName) {
    return SettingsError(QStringLiteral("Failed to set data for '%1'").arg(valueName));
}

SettingsError SettingsError::invalidDataType(const QString &valueName) {
    return SettingsError(QStringLiteral("Invalid data type for '%1'").arg(valueName));
}

UnknownLineError::UnknownLineError(const QString &name)
    : PlatformError(QStringLiteral("'%1' names no line").arg(name)) {}

NoFreeLineError::NoFreeLineError(const QString &name)
    : PlatformError(
          QStringLiteral("'%1' names no line yet, and no line of pages \"Another\" is free for it")
              .arg(name)) {}

FormFileError FormFileError::empty(const QString &fileName) {
    return FormFileError(QStringLiteral("'%1' is not a form file: it is empty").arg(fileName));
}

FormFileError FormFileError::notAForm(const QString &fileName) {
    return FormFileError(QStringLiteral("'%1' is not a form file").arg(fileName));
}

FormFileError FormFileError::cutOff(const QString &fileName) {
    return FormFileError(QStringLiteral("'%1' is cut off: it ends inside a quoted text").arg(fileName));
}

FormFileError FormFileError::badKey(const QString &fileName, int line, const QString &key) {
    return FormFileError(QStringLiteral("'%1', line %2: the key '%3' is not a number")
                             .arg(fileName)
                             .arg(line)
                             .arg(key));
}

int toInt(const QString &text) {
    if (const std::optional<int> value = parseInt(text))
        return *value;
    // Carries the text as it was given, leading blanks included.
    throw ConvertError(text);
}

std::optional<int> parseInt(const QString &text) {
    // Leading blanks are allowed, trailing ones are not; a leading '$' means hexadecimal.
    QStringView v(text);
    qsizetype i = 0;
    // Only the space character is skipped; a tab makes the text invalid.
    while (i < v.size() && v[i] == QLatin1Char(' '))
        ++i;
    v = v.mid(i);
    bool ok = false;
    qlonglong value = 0;
    if (!v.isEmpty()) {
        bool negative = false;
        QStringView digits = v;
        if (digits.front() == QLatin1Char('-') || digits.front() == QLatin1Char('+')) {
            negative = digits.front() == QLatin1Char('-');
            digits = digits.mid(1);
        }
        if (!digits.isEmpty() && digits.front() == QLatin1Char('$')) {
            value = digits.mid(1).toLongLong(&ok, 16);
            // toLongLong() accepts a sign or blanks itself, so the character after '$' is checked:
            // "$1F" gives 31, "$-5" and a lone "$" give nothing.
            ok = ok && !digits.mid(1).isEmpty() && digits[1].isLetterOrNumber();
        } else {
            ok = !digits.isEmpty() && digits.front().isDigit();
            // isDigit() is also true for digits of other scripts; only 0 to 9 pass here, which
            // refuses "12 " and "1,000" too.
            for (QChar c : digits)
                ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
            if (ok)
                value = digits.toLongLong(&ok, 10);
        }
        if (negative)
            value = -value;
    }
    // The value is held in 64 bits up to here because "-2147483648" is read as 2147483648 before
    // its sign is applied. Without the minus that number is out of range, as is "$FFFFFFFF".
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

} // namespace velmora
