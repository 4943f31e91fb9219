#include "platform/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QQueue>

#include <optional>

namespace velmora {

namespace {
// An empty optional stands for Cancel.
QQueue<std::optional<QString>> &queuedAnswers() {
    static QQueue<std::optional<QString>> answers;
    return answers;
}
} // namespace

FileDialog::FileDialog(Mode mode, QString filter, QString defaultExt, bool overwritePrompt)
    : m_mode(mode), m_filter(std::move(filter)), m_defaultExt(std::move(defaultExt)),
      m_overwritePrompt(overwritePrompt) {}

QStringList FileDialog::qtFilters(const QString &filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1String("*.*"), QLatin1String("*"));
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << QStringLiteral("%1 (%2)").arg(parts[i], pattern);
    }
    return result;
}

bool FileDialog::execute(QWidget *parent) {
    auto &answers = queuedAnswers();
    if (!answers.isEmpty()) {
        const std::optional<QString> answer = answers.dequeue();
        if (!answer)
            return false;
        m_fileName = *answer;
        return true;
    }

    QFileDialog dialog(parent);
    dialog.setObjectName(m_mode == Mode::Open ? QStringLiteral("OpenFileDialog")
                                              : QStringLiteral("SaveFileDialog"));
    dialog.setAcceptMode(m_mode == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // The open dialog also returns a name that does not exist.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !m_overwritePrompt);
    dialog.setOption(QFileDialog::ReadOnly, false);
    const QStringList filters = qtFilters(m_filter);
    dialog.setNameFilters(filters);
    if (m_filterIndex >= 1 && m_filterIndex <= filters.size())
        dialog.selectNameFilter(filters[m_filterIndex - 1]);
    QString suffix = m_defaultExt;
    if (suffix.startsWith(QLatin1String("*.")))
        suffix = suffix.mid(2);
    dialog.setDefaultSuffix(suffix);
    if (!m_fileName.isEmpty()) {
        const QFileInfo info(m_fileName);
        if (info.isAbsolute())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    m_fileName = dialog.selectedFiles().constFirst();
    const qsizetype picked = filters.indexOf(dialog.selectedNameFilter());
    if (picked >= 0)
        m_filterIndex = int(picked) + 1;
    return true;
}

void FileDialog::answerNext(const QString &fileName) {
    queuedAnswers().enqueue(fileName);
}
void FileDialog::cancelNext() {
    queuedAnswers().enqueue(std::nullopt);
}
bool FileDialog::hasQueuedAnswers() {
    return !queuedAnswers().isEmpty();
}
void FileDialog::clearQueuedAnswers() {
    queuedAnswers().clear();
}

} // namespace velmora
