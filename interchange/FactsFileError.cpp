/*
 * Puts each reason for refusing a file into an exception whose message is already translated and
 * filled in, so whoever catches it can show the text as it is. Each function looks its sentence up
 * under the context "velmora::FactsImport", the one the import code uses for its own texts. A
 * changed context or source sentence no longer matches its translation.
 */
#include "interchange/FactsFileError.h"

#include <QCoreApplication>

namespace velmora {

FactsFileError FactsFileError::notFactsFile(const QString &fileName) {
    return FactsFileError(QCoreApplication::translate("velmora::FactsImport",
                                                      "'%1' is neither a PAD nor an AppStream file")
                              .arg(fileName));
}

FactsFileError FactsFileError::badXml(const QString &fileName, qint64 line, qint64 column,
                                      const QString &error) {
    // All four values go into one arg call because it replaces the markers in a single pass. With
    // chained calls, a file named "a%2.xml" would have its own "%2" replaced by the line number.
    // That overload takes strings only, hence QString::number.
    return FactsFileError(
        QCoreApplication::translate("velmora::FactsImport", "'%1', line %2, column %3: %4")
            .arg(fileName, QString::number(line), QString::number(column), error));
}

FactsFileError FactsFileError::tooLarge(const QString &fileName) {
    // The number shown follows MaxFactsFileBytes: 8388608 / 1048576 gives "8". The division is in
    // whole numbers, so a limit of 1.5 MB would be shown as 1.
    return FactsFileError(QCoreApplication::translate(
                              "velmora::FactsImport",
                              "'%1' is larger than %2 MB, too large for a PAD or AppStream file")
                              .arg(fileName, QString::number(MaxFactsFileBytes / (1024 * 1024))));
}

FactsFileError FactsFileError::unknownEncoding(const QString &fileName, const QString &encoding) {
    return FactsFileError(
        QCoreApplication::translate("velmora::FactsImport",
                                    "'%1' is written in the encoding '%2', which cannot be read")
            .arg(fileName, encoding));
}

FactsFileError FactsFileError::tooMuchEntityText(const QString &fileName) {
    return FactsFileError(
        QCoreApplication::translate(
            "velmora::FactsImport",
            "'%1' defines entities that expand to more text than a PAD or AppStream file holds")
            .arg(fileName));
}

FactsFileError FactsFileError::tooManyAttributes(const QString &fileName, int limit) {
    return FactsFileError(QCoreApplication::translate("velmora::FactsImport",
                                                      "'%1' has an element with more than %2 "
                                                      "attributes")
                              .arg(fileName, QString::number(limit)));
}

FactsFileError FactsFileError::tooDeep(const QString &fileName, int limit) {
    // The limit comes from the caller, so the message names the value that was enforced there;
    // checkDocument passes XmlInput::MaxDepth.
    return FactsFileError(QCoreApplication::translate("velmora::FactsImport",
                                                      "'%1' nests its elements more than %2 deep")
                              .arg(fileName, QString::number(limit)));
}

FactsFileError FactsFileError::unsupportedDeclarations(const QString &fileName) {
    return FactsFileError(
        QCoreApplication::translate("velmora::FactsImport",
                                    "'%1' declares attribute lists or parameter entities, which "
                                    "PAD and AppStream files do not use")
            .arg(fileName));
}

} // namespace velmora
