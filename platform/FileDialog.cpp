/*
 * Runs Qt's file dialog from a filter text of names and patterns separated by bars. execute() has
 * prepare() load the stored title, filters, suffix and file name into a new dialog, and take()
 * store the answer once it is accepted. A cancelled dialog leaves the stored names and filter
 * index unchanged.
 */
#include "platform/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace velmora {

FileDialog::FileDialog(Mode mode, QString filter, QString defaultExt, bool overwritePrompt)
    : m_mode(mode), m_filter(std::move(filter)), m_defaultExt(std::move(defaultExt)),
      m_overwritePrompt(overwritePrompt) {}

QStringList FileDialog::qtFilters(const QString &filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Parts are read in pairs, and a last name without a pattern is dropped.
    // "Forms|*.frm;*.txt|All|*.*" gives "Forms (*.frm *.txt)" and "All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        // Qt matches "*.*" literally, which would hide files without a dot in their name.
        pattern.replace(QLatin1String("*.*"), QLatin1String("*"));
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << QStringLiteral("%1 (%2)").arg(parts[i], pattern);
    }
    return result;
}

QStringList FileDialog::filterNames(const QString &filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i].simplified();
    return result;
}

void FileDialog::setFileNames(const QStringList &names) {
    m_fileNames = names;
    // An empty list gives an empty name.
    m_fileName = names.value(0);
}

bool FileDialog::execute(QWidget *parent) {
    QFileDialog dialog(parent);
    prepare(dialog);
    return dialog.exec() == QDialog::Accepted && take(dialog);
}

void FileDialog::prepare(QFileDialog &dialog) const {
    if (!m_title.isEmpty())
        dialog.setWindowTitle(m_title);
    dialog.setObjectName(m_mode == Mode::Save ? QStringLiteral("SaveFileDialog")
                                              : QStringLiteral("OpenFileDialog"));
    dialog.setAcceptMode(m_mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog also returns a name that does not exist.
    dialog.setFileMode(m_mode == Mode::OpenMany ? QFileDialog::ExistingFiles
                       : m_mode == Mode::Folder ? QFileDialog::Directory
                                                : QFileDialog::AnyFile);
    if (m_mode == Mode::Folder)
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !m_overwritePrompt);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Each filter's name already shows its pattern ("Form Files ( *.frm )"); the pattern that
    // Qt needs in brackets behind it is not shown a second time.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList filters = qtFilters(m_filter);
    dialog.setNameFilters(filters);
    // The filter index counts from 1, so 2 selects filters[1]. An index out of range leaves the
    // choice to the dialog. The filters must be set before one is selected.
    if (m_filterIndex >= 1 && m_filterIndex <= filters.size())
        dialog.selectNameFilter(filters[m_filterIndex - 1]);
    QString suffix = m_defaultExt;
    // Qt wants the bare suffix: "*.frm" becomes "frm".
    if (suffix.startsWith(QLatin1String("*.")))
        suffix = suffix.mid(2);
    dialog.setDefaultSuffix(suffix);
    if (!m_fileName.isEmpty()) {
        const QFileInfo info(m_fileName);
        // Only an absolute name moves the dialog to its folder; for a relative one just the last
        // part of the name is used.
        if (info.isAbsolute())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
}

bool FileDialog::take(const QFileDialog &dialog) {
    if (dialog.selectedFiles().isEmpty())
        return false;
    m_fileNames = dialog.selectedFiles();
    m_fileName = m_fileNames.constFirst();
    // With the details hidden the dialog may answer with the name alone.
    const QStringList filters = qtFilters(m_filter);
    const QString pickedFilter = dialog.selectedNameFilter();
    // The full form, "Forms (*.frm)", is looked for first, then the name alone with its blanks
    // simplified on both sides, as filterNames() does.
    qsizetype picked = filters.indexOf(pickedFilter);
    if (picked < 0)
        picked = filterNames(m_filter).indexOf(pickedFilter.simplified());
    // Back to counting from 1. A filter found in neither list keeps the earlier index.
    if (picked >= 0)
        m_filterIndex = int(picked) + 1;
    return true;
}

} // namespace velmora
