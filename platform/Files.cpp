/*
 * Turns file names from bytes to text and back without loss, words the reason a kind of file is
 * refused, and tells whether two names are one file. decodeName and encodeName are a pair and must
 * change together: one marks a byte as a lone surrogate, the other looks for that mark. sameFile
 * asks status first and falls back on nameIdentity for a file not there yet. The only state
 * changed is the process's handling of one signal.
 */
#include "platform/Files.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>

// What both builds share: names and their bytes, the reasons, and the "same file" test. What
// differs (looking at files, streams, folders, the safe write) is in FilesPosix.cpp or
// FilesQt.cpp, whichever the build takes.

namespace velmora::Files {

void reportFileSizeLimit() {
#ifdef SIGXFSZ
    // Once ignored, the signal no longer ends the process, and the write returns EFBIG like other
    // failed writes.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

namespace {

// Decodes one UTF-8 sequence at bytes[i]; its length, or 0 when the byte starts none.
int sequenceLength(const QByteArray &bytes, qsizetype i) {
    // Past the end this gives 0, which is no continuation byte, so a sequence cut short is
    // refused.
    const auto at = [&bytes](qsizetype k) {
        return k < bytes.size() ? static_cast<unsigned char>(bytes.at(k)) : 0u;
    };
    const unsigned lead = at(i);
    const auto follows = [&](qsizetype k, unsigned low = 0x80, unsigned high = 0xBF) {
        return at(k) >= low && at(k) <= high;
    };
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF)
        return follows(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // The second byte is narrowed after 0xE0 to refuse overlong forms, and after 0xED to
        // refuse surrogates: ED A0 80 would be U+D800.
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return follows(i + 1, low, high) && follows(i + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return follows(i + 1, low, high) && follows(i + 2) && follows(i + 3) ? 4 : 0;
    }
    return 0;
}

// A low surrogate after a high one is half of a real character: U+1F480 is D83D DC80, and its DC80
// is no kept byte.
bool isKeptByte(QStringView name, qsizetype i) {
    const char16_t c = name.at(i).unicode();
    return c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !name.at(i - 1).isHighSurrogate());
}

} // namespace

QString decodeName(const QByteArray &bytes) {
    QString name = QFile::decodeName(bytes);
    if (QFile::encodeName(name) == bytes)
        return name;
    // For "caf", the byte E9 and ".txt", the run stops at 3, E9 becomes U+DCE9, and ".txt" is the
    // next run.
    name.clear();
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype run = i;
        while (run < bytes.size()) {
            const int length = sequenceLength(bytes, run);
            if (length == 0)
                break;
            run += length;
        }
        name += QFile::decodeName(bytes.sliced(i, run - i));
        if (run < bytes.size())
            name += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes.at(run++))));
        i = run;
    }
    return name;
}

QByteArray encodeName(const QString &fileName) {
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < fileName.size(); ++i) {
        if (!isKeptByte(fileName, i))
            continue;
        bytes += QFile::encodeName(fileName.mid(start, i - start));
        bytes += char(fileName.at(i).unicode() - 0xDC00);
        start = i + 1;
    }
    // A kept byte sets start to at least 1, so 0 means there was none.
    if (start == 0)
        return QFile::encodeName(fileName);
    return bytes + QFile::encodeName(fileName.mid(start));
}

QString kindReason(Kind kind) {
    switch (kind) {
    case Kind::Missing:
        return FileFailure::ofError(ENOENT);
    case Kind::Folder:
        return FileFailure::ofError(EISDIR);
    case Kind::Pipe:
        return QCoreApplication::translate("velmora::TextFile", "Is a named pipe");
    case Kind::Socket:
        return QCoreApplication::translate("velmora::TextFile", "Is a socket");
    case Kind::Device:
    case Kind::BlockDevice:
        return QCoreApplication::translate("velmora::TextFile", "Is a device");
    case Kind::Regular:
    case Kind::Link:
    case Kind::Special:
        break;
    }
    return QCoreApplication::translate("velmora::TextFile", "Is not a regular file");
}

QString nameIdentity(const QString &fileName, QHash<QString, QString> *folders) {
    const QFileInfo info(fileName);
    const QString path = info.absolutePath();
    QString folder;
    if (!folders) {
        folder = QFileInfo(path).canonicalFilePath();
    } else if (const auto known = folders->constFind(path); known != folders->cend()) {
        folder = *known;
    } else {
        folder = QFileInfo(path).canonicalFilePath();
        folders->insert(path, folder);
    }
    // A folder that does not exist has no canonical path, so the cleaned absolute name serves
    // instead.
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : folder + QLatin1Char('/') + info.fileName();
}

bool sameFile(const QString &a, const QString &b) {
    if (a == QLatin1String("-") || b == QLatin1String("-"))
        return false;
    const Status first = status(a);
    const Status second = status(b);
    if (first.exists() && second.exists())
        return first.device == second.device && first.inode == second.inode;
    return nameIdentity(a) == nameIdentity(b);
}

} // namespace velmora::Files
