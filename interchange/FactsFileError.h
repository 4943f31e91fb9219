#pragma once

#include "platform/Errors.h"

#include <QString>

namespace velmora {

// Why a file cannot be imported; the message is the error box's text.
class FactsFileError : public PlatformError {
public:
    // "'x.xml' is neither a PAD nor an AppStream file"
    static FactsFileError notFactsFile(const QString &fileName);
    // "'x.xml', line 3, column 7: <the XML reader's message>"
    static FactsFileError badXml(const QString &fileName, qint64 line, qint64 column,
                                 const QString &error);
    static FactsFileError tooLarge(const QString &fileName);
    static FactsFileError unknownEncoding(const QString &fileName, const QString &encoding);
    static FactsFileError tooMuchEntityText(const QString &fileName);
    static FactsFileError tooManyAttributes(const QString &fileName, int limit);
    static FactsFileError tooDeep(const QString &fileName, int limit);
    static FactsFileError unsupportedDeclarations(const QString &fileName);

private:
    using PlatformError::PlatformError;
};

// The largest file read: real PAD and AppStream files are a few kilobytes.
constexpr qint64 MaxFactsFileBytes = 8 * 1024 * 1024;

} // namespace velmora
