#pragma once

#include "platform/FileDialog.h"
#include "platform/Services.h"
#include "storage/SitesFile.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmora {

// "Export for All Sites": the sites a facts form remembers (the layouts, the folder for the texts
// and the optional PAD file, AppStream file and winget folder a release writes too), shown for a
// check before they are written. Used modally with exec();
// Accepted means Export, and sites() is what to write. The file dialogs run through the services.
// Export stays disabled while there is no layout, or no folder given as a full path; a PAD file
// not given as a full path is reported in the dialog the same way.
class SitesDialog : public QDialog {
    Q_OBJECT
public:
    explicit SitesDialog(const Services &services, QWidget *parent = nullptr);

    void setSites(const Sites &sites);
    // Absolute, cleaned paths; the layouts in the list's order, each once.
    Sites sites() const;

    QListWidget *layoutList() const { return m_layouts; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    QLineEdit *folderEdit() const { return m_folder; }
    QPushButton *folderBrowseButton() const { return m_browseFolder; }
    QLineEdit *padEdit() const { return m_pad; }
    QPushButton *padBrowseButton() const { return m_browsePad; }
    QLineEdit *appStreamEdit() const { return m_appStream; }
    QPushButton *appStreamBrowseButton() const { return m_browseAppStream; }
    QLineEdit *wingetEdit() const { return m_winget; }
    QPushButton *wingetBrowseButton() const { return m_browseWinget; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *note() const { return m_note; }

private:
    void addLayouts();
    void removeLayout();
    void browseFolder();
    void browsePad();
    void browseAppStream();
    void browseWinget();
    void addLayout(const QString &fileName);
    // Enables Export when what is given can be written, and says why not otherwise.
    void check();

    Services m_services;
    FileDialog m_layoutsDialog;
    FileDialog m_folderDialog;
    FileDialog m_padDialog;
    FileDialog m_appStreamDialog;
    FileDialog m_wingetDialog;
    QListWidget *m_layouts = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QLineEdit *m_folder = nullptr;
    QPushButton *m_browseFolder = nullptr;
    QLineEdit *m_pad = nullptr;
    QPushButton *m_browsePad = nullptr;
    QLineEdit *m_appStream = nullptr;
    QPushButton *m_browseAppStream = nullptr;
    QLineEdit *m_winget = nullptr;
    QPushButton *m_browseWinget = nullptr;
    QLabel *m_note = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace velmora
