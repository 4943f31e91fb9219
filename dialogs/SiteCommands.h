#pragma once

#include "document/Placeholders.h"
#include "platform/FileDialog.h"
#include "platform/Services.h"
#include "storage/SitesFile.h"

#include <QCoreApplication>

#include <functional>

class QWidget;

namespace velmora {

class FormDocument;

// The window's commands that write for the download sites or take facts in: Export for All
// Sites, New Release, Import Facts and Export PAD. Each runs its dialogs over the window and
// works on the form document; the window calls them from its toolbar and keys.
class SiteCommands {
    Q_DECLARE_TR_FUNCTIONS(velmora::SiteCommands)

public:
    // saveForm saves the open form as Ctrl+S does; the release summary offers it.
    SiteCommands(QWidget *window, const Services &services, FormDocument &document,
                 std::function<void()> saveForm);

    // "Export for All Sites ...": the remembered sites in a dialog, kept in NAME.sites when the
    // form has a file, then written.
    void exportForAllSites();
    // "New Release ...": the version, date and installer set, the remembered sites' texts
    // written, and one box with the summary, the lines still holding the version before, and
    // a Save button. True when the release was made.
    bool newRelease();
    // "Import Facts ...": a PAD or AppStream file merged into the form.
    void importFacts();
    // "Export PAD ...": the facts as a PAD file.
    void exportPad();

    // A box listing the placeholders a made text left as typed; nothing when there are none.
    void reportPlaceholders(const QList<Placeholders::Problem> &problems);

    // The sites the open form remembers (NAME.sites beside NAME.frm); none for a new form.
    Sites rememberedSites() const;

private:
    // Writes every site's text, and the PAD file when one is named. Returns the closing summary
    // and whether anything was written; nothing when the user kept the files there.
    struct Written {
        QString summary;
        int count = 0;
    };
    std::optional<Written> writeSites(const Sites &sites, bool askBeforeReplacing);

    QWidget *m_window;
    const Services &m_services;
    FormDocument &m_doc;
    std::function<void()> m_saveForm;
    FileDialog m_factsDialog;
    FileDialog m_padDialog;
};

} // namespace velmora
