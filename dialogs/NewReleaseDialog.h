#pragma once

#include "platform/FileDialog.h"
#include "platform/Services.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

// What a new release sets: the version, the release date, the installer whose size is taken
// (empty: the size stays), and whether the texts for all sites are written afterwards.
struct NewRelease {
    QString version;
    QString date;
    QString installer; // absolute when given
    bool writeSites = false;
    bool operator==(const NewRelease &other) const {
        return version == other.version && date == other.date && installer == other.installer &&
               writeSites == other.writeSites;
    }
};

// What the New Release dialog is shown with.
struct NewReleaseRequest {
    // The fields as proposed: the form's version, today's date, no installer.
    NewRelease proposed;
    // Whether the form remembers sites, so that their texts can be written.
    bool sitesAvailable = false;
    // How many site texts the release would write over, and whether it writes over the PAD file.
    int replacedCount = 0;
    bool padReplaced = false;
    // Where the installer of a version is; empty when the form's sites name no installer.
    std::function<QString(const QString &version)> installerFor;
};

// "New Release": the version, the date and the installer of a new release. Used modally with
// exec() (dialogs/WindowServices.h); release() is what the user confirmed. An installer that is
// named but is no regular file keeps the dialog open with a note saying so. The installer's file
// dialog runs through the services.
class NewReleaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewReleaseDialog(const Services &services, QWidget *parent = nullptr);

    // The fields as the caller proposes them; "Write the texts for all sites" can only be ticked
    // when the form has sites.
    void setRelease(const NewRelease &release, bool sitesAvailable);
    // How many site texts the release writes over, and whether the PAD file too; the dialog
    // says so beside "Write the texts for all sites", which is the one question asked about
    // them. A form without sites is told there why the box cannot be ticked.
    void setReplaced(int siteTexts, bool padFile = false);
    // Where the installer of a version is (the form's installer= with the version put in): the
    // installer box follows the version as it is typed, until the author types an installer of
    // their own or browses for one.
    void setInstallerFor(std::function<QString(const QString &version)> installerFor);
    // All of the above from one request.
    void setRequest(const NewReleaseRequest &request);
    NewRelease release() const;

    void accept() override;

    QLineEdit *versionEdit() const { return m_version; }
    QLineEdit *dateEdit() const { return m_date; }
    QLineEdit *installerEdit() const { return m_installer; }
    QPushButton *browseButton() const { return m_browse; }
    QCheckBox *writeSitesBox() const { return m_writeSites; }
    QPushButton *okButton() const;
    QLabel *note() const { return m_note; }
    QLabel *replacedNote() const { return m_replaced; }

private:
    void browse();

    Services m_services;
    FileDialog m_installerDialog;
    QLineEdit *m_version = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_installer = nullptr;
    QPushButton *m_browse = nullptr;
    QCheckBox *m_writeSites = nullptr;
    QLabel *m_replaced = nullptr;
    bool m_sitesAvailable = false;
    QString m_replacedText;
    void showReplaced();
    QLabel *m_note = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    std::function<QString(const QString &)> m_installerFor;
    bool m_installerChosen = false; // typed or browsed by the author
};

} // namespace velmora
