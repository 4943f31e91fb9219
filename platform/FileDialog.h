#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace velmora {

// A file open or save dialog that keeps its settings between runs of Execute, like a dialog
// component on a window. The windows run it through their services (platform/Services.h), where
// a test answers in its place.
class FileDialog {
public:
    // OpenMany picks several existing files; Folder picks one existing folder.
    enum class Mode { Open, Save, OpenMany, Folder };

    FileDialog(Mode mode, QString filter, QString defaultExt, bool overwritePrompt);

    // Shows the dialog; true with fileName() set when the user confirmed a name.
    bool execute(QWidget *parent);
    // The two halves of execute around the dialog's own run: prepare sets up a Qt dialog as this
    // one shows (caption, mode, filters, the filter picked last, the name); take keeps what an
    // accepted dialog leaves (the names and the filter picked), false when it holds no name.
    void prepare(QFileDialog &dialog) const;
    bool take(const QFileDialog &dialog);

    QString fileName() const { return m_fileName; }
    // Every name picked: several for OpenMany, else fileName() alone.
    QStringList fileNames() const { return m_fileNames; }
    void setFileName(const QString &name) { m_fileName = name; }
    // The dialog's caption: the command it serves; empty keeps the platform's own.
    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }
    // The names picked, as the dialog itself or an answer in its place leaves them.
    void setFileNames(const QStringList &names);
    // The filter entry picked last, 1-based as in the filter text.
    int filterIndex() const { return m_filterIndex; }

    // "Desc|pattern|Desc|pattern" as the Qt dialog wants it: "Desc (pattern);;...".
    static QStringList qtFilters(const QString &filter);
    // The names of the filters as the dialog shows them: "Desc" alone.
    static QStringList filterNames(const QString &filter);

private:
    Mode m_mode;
    QString m_filter;
    QString m_defaultExt;
    bool m_overwritePrompt;
    QString m_fileName;
    QString m_title;
    QStringList m_fileNames;
    int m_filterIndex = 1;
};

} // namespace velmora
