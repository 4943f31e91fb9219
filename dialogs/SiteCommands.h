#pragma once

#include "dialogs/WindowServices.h"
#include "model/Placeholders.h"
#include "platform/FileDialog.h"
#include "storage/SitesFile.h"

#include <QCoreApplication>

#include <functional>

class QWidget;

namespace velmora {

class FormDocument;
namespace UseCases {
struct Report;
}

// The window's commands that write for the download sites or take facts in: Export for All
// Sites, New Release, Import Facts and Export PAD. Each fills the request of its use case
// (document/) from its dialogs and shows the report; the window calls them from its toolbar and
// keys.
class SiteCommands {
    Q_DECLARE_TR_FUNCTIONS(velmora::SiteCommands)

public:
    // showStatus puts a line in the window's status bar: what a release that went well wrote.
    // mayWriteOver asks, when the form's file was changed on disk since it was read, whether a
    // release may write over that change (the file, then the command, the question's caption).
    // showProblems opens the list of the form's problems, to which a report that found anything
    // broken leads on.
    SiteCommands(QWidget *window, const WindowServices &services, FormDocument &document,
                 std::function<void(const QString &)> showStatus,
                 std::function<bool(const QString &, const QString &)> mayWriteOver,
                 std::function<void()> showProblems);

    // "Export for All Sites ...": the remembered sites in a dialog, kept in NAME.sites when the
    // form has a file, then written.
    void exportForAllSites();
    // "New Release ...": the version, date and installer set, the remembered sites' texts, their
    // PAD file and the form written in one step. The status bar says what was written; a box
    // shows only when something needs the author's eye. True when the release was made.
    bool newRelease();
    // "Import Facts ...": a PAD or AppStream file merged into the form.
    void importFacts();
    // "Export PAD ...": the facts as a PAD file.
    void exportPad();

    // "New Layout from Sample ...": the site's text read in a dialog, each label with its line
    // (or a ready-made shape picked), then the layout's name asked and the layout written (with
    // its .site); the layout is then shown around the facts. True when it was written and is
    // shown.
    bool newLayoutFromSample();
    // "Wrap Rows ...": the before and after texts of the rows (grid rows) from one pattern, in
    // the lines' boxes and the grid; a row's {label} is its label in the grid.
    void wrapRows(const QList<int> &selectedRows);

    // The sites the open form remembers (NAME.sites beside NAME.frm); none for a new form.
    Sites rememberedSites() const;

private:
    // The report's box, with its icon after the worst outcome; one that found anything broken
    // leads on to the list of problems.
    // Each box is captioned with the command it serves.
    void showReport(const UseCases::Report &report, const QString &command, const QString &name);
    // A question answered Yes or No (Esc and the default: No); true on Yes.
    bool askYesNo(const QString &command, const QString &text,
                  const QString &name = QString()) const;
    QWidget *m_window;
    const WindowServices &m_services;
    FormDocument &m_doc;
    std::function<void(const QString &)> m_showStatus;
    std::function<bool(const QString &, const QString &)> m_mayWriteOver;
    std::function<void()> m_showProblems;
    FileDialog m_factsDialog;
    FileDialog m_padDialog;
    FileDialog m_layoutDialog;
    QString m_wrapPattern; // the pattern used last
};

} // namespace velmora
