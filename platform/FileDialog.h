#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace velmora {

// A file open or save dialog that keeps its settings between runs of Execute, like a dialog
// component on a window. Tests answer the next Execute in advance (answerNext, cancelNext), so
// no modal window is opened.
class FileDialog {
public:
    // OpenMany picks several existing files; Folder picks one existing folder.
    enum class Mode { Open, Save, OpenMany, Folder };

    FileDialog(Mode mode, QString filter, QString defaultExt, bool overwritePrompt);

    // Shows the dialog; true with fileName() set when the user confirmed a name.
    bool execute(QWidget *parent);

    QString fileName() const { return m_fileName; }
    // Every name picked: several for OpenMany, else fileName() alone.
    QStringList fileNames() const { return m_fileNames; }
    void setFileName(const QString &name) { m_fileName = name; }
    // The filter entry picked last, 1-based as in the filter text.
    int filterIndex() const { return m_filterIndex; }

    QString filter() const { return m_filter; }
    QString defaultExt() const { return m_defaultExt; }
    bool overwritePrompt() const { return m_overwritePrompt; }
    Mode mode() const { return m_mode; }

    // "Desc|pattern|Desc|pattern" as the Qt dialog wants it: "Desc (pattern);;...".
    static QStringList qtFilters(const QString &filter);
    // The names of the filters as the dialog shows them: "Desc" alone.
    static QStringList filterNames(const QString &filter);

    // Answers queued for the next executions, first in first out.
    static void answerNext(const QString &fileName);
    // Several names at once, for an OpenMany dialog.
    static void answerNext(const QStringList &fileNames);
    static void cancelNext();
    static bool hasQueuedAnswers();
    static void clearQueuedAnswers();

private:
    Mode m_mode;
    QString m_filter;
    QString m_defaultExt;
    bool m_overwritePrompt;
    QString m_fileName;
    QStringList m_fileNames;
    int m_filterIndex = 1;
};

} // namespace velmora
