/*
 * Asks for the version, installer and date of a release and whether the site texts are written.
 * The caller fills the fields with setRequest, or with the setters it uses, and reads release()
 * afterwards. While the user types, the installer box follows the version through m_installerFor
 * until m_installerChosen says the user picked a path. The line under the check box is worked out
 * by showReplaced from the tick, m_sitesAvailable and m_replacedText. accept() checks the
 * installer before it lets the dialog close.
 */
#include "dialogs/NewReleaseDialog.h"

#include "dialogs/DialogLook.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace velmora {

namespace {

const QString kInstallerFilter = QStringLiteral("All Files ( *.* )|*.*");

// Makes the typed path absolute and tidy: with C:/work as the current folder, " out/../a.exe "
// gives C:/work/a.exe. Blank text stays empty, because an empty path stands for "no installer" in
// accept() and release().
QString installerPath(const QString &text) {
    const QString path = text.trimmed();
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

NewReleaseDialog::NewReleaseDialog(const Services &services, QWidget *parent)
    : QDialog(parent), m_services(services),
      m_installerDialog(FileDialog::Mode::Open, kInstallerFilter, QString(), false) {
    setObjectName(QStringLiteral("NewReleaseDialog"));
    setWindowTitle(tr("New Release"));
    m_installerDialog.setTitle(tr("New Release"));

    m_version = new QLineEdit(this);
    m_version->setObjectName(QStringLiteral("Version"));
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("Date"));
    m_installer = new QLineEdit(this);
    m_installer->setObjectName(QStringLiteral("Installer"));
    m_installer->setPlaceholderText(tr("optional: its size is taken"));
    // The facts take texts of any length, as the window's line boxes do.
    for (QLineEdit *edit : {m_version, m_date, m_installer})
        edit->setMaxLength(std::numeric_limits<int>::max());
    m_browse = new QPushButton(tr("&Browse ..."), this);
    m_browse->setObjectName(QStringLiteral("Browse"));
    auto *installerRow = new QHBoxLayout;
    installerRow->addWidget(m_installer, 1);
    installerRow->addWidget(m_browse);
    m_writeSites = new QCheckBox(tr("&Write the texts for all sites"), this);
    m_writeSites->setObjectName(QStringLiteral("WriteSites"));

    auto *form = new QFormLayout;
    // The installer follows the version: the date proposed is today's, rarely changed, so a
    // release is the version, Tab, the installer and Enter.
    form->addRow(DialogLook::captionFor(tr("&Version:"), m_version), m_version);
    form->addRow(DialogLook::captionFor(tr("&Installer file:"), m_installer), installerRow);
    form->addRow(DialogLook::captionFor(tr("Release &date:"), m_date), m_date);
    form->addRow(QString(), m_writeSites);
    m_replaced = new QLabel(this);
    m_replaced->setObjectName(QStringLiteral("Replaced"));
    m_replaced->setVisible(false);
    form->addRow(QString(), m_replaced);

    m_note = DialogLook::addNote(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_note);
    layout->addStretch();
    layout->addWidget(m_buttons);

    // The date box was created before the installer box, and Qt's own Tab order follows creation,
    // so the order on the form has to be set by hand.
    setTabOrder(m_version, m_installer);
    setTabOrder(m_installer, m_browse);
    setTabOrder(m_browse, m_date);
    setTabOrder(m_date, m_writeSites);
    setTabOrder(m_writeSites, m_buttons);

    connect(m_browse, &QPushButton::clicked, this, &NewReleaseDialog::browse);
    connect(m_writeSites, &QCheckBox::toggled, this, [this] { showReplaced(); });
    // Any change of the path, typed or set by code, makes the note about the former path out of
    // date.
    connect(m_installer, &QLineEdit::textChanged, this,
            [this] { DialogLook::setNote(m_note, QString()); });
    // textEdited comes only from the user's typing, not from setText(). With textChanged the path
    // filled in for a version would count as chosen, and the box would stop following at once.
    connect(m_installer, &QLineEdit::textEdited, this, [this] { m_installerChosen = true; });
    connect(m_version, &QLineEdit::textChanged, this, [this](const QString &version) {
        if (m_installerFor && !m_installerChosen)
            m_installer->setText(QDir::toNativeSeparators(m_installerFor(version)));
    });
    connect(m_buttons, &QDialogButtonBox::accepted, this, &NewReleaseDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The look comes first, since its font changes the height that sizeHint() gives.
    DialogLook::apply(*this);
    resize(440, sizeHint().height());
}

QPushButton *NewReleaseDialog::okButton() const {
    return m_buttons->button(QDialogButtonBox::Ok);
}

void NewReleaseDialog::setRelease(const NewRelease &release, bool sitesAvailable) {
    m_version->setText(release.version);
    // The version is what every release changes: it has the focus, selected, so that typing
    // replaces it.
    m_version->selectAll();
    m_version->setFocus(Qt::OtherFocusReason);
    m_date->setText(release.date);
    // Set after the version: changing the version may have put a path from m_installerFor into
    // this box, and the proposed installer has to replace it.
    m_installer->setText(QDir::toNativeSeparators(release.installer));
    m_writeSites->setChecked(release.writeSites && sitesAvailable);
    m_writeSites->setEnabled(sitesAvailable);
    m_sitesAvailable = sitesAvailable;
    // The tick above may have run showReplaced() while m_sitesAvailable still held its old value,
    // or not at all if it did not change, so the line is worked out again here.
    showReplaced();
    DialogLook::setNote(m_note, QString());
}

void NewReleaseDialog::setRequest(const NewReleaseRequest &request) {
    // The version has to be in its box before setInstallerFor(), which reads it from there. The
    // path found that way then takes the place of the proposed installer.
    setRelease(request.proposed, request.sitesAvailable);
    if (request.installerFor)
        setInstallerFor(request.installerFor);
    setReplaced(request.replacedCount, request.padReplaced);
}

void NewReleaseDialog::setReplaced(int siteTexts, bool padFile) {
    // Only the wording is chosen here, and showReplaced() decides whether it is seen. For example,
    // 3 and true give "It replaces the 3 site texts and the PAD file already there.", while 0 and
    // false give no text.
    if (siteTexts <= 0)
        m_replacedText = padFile ? tr("It replaces the PAD file already there.") : QString();
    else if (siteTexts == 1)
        m_replacedText = padFile ? tr("It replaces the site text and the PAD file already there.")
                                 : tr("It replaces the site text already there.");
    else
        m_replacedText = padFile
                             ? tr("It replaces the %1 site texts and the PAD file already "
                                  "there.")
                                   .arg(siteTexts)
                             : tr("It replaces the %1 site texts already there.").arg(siteTexts);
    showReplaced();
}

// Below "Write the texts for all sites": what it replaces while ticked, or why it cannot be
// ticked.
void NewReleaseDialog::showReplaced() {
    const QString text =
        !m_sitesAvailable ? tr("The form remembers no sites yet: Export for All Sites names them "
                               "once, and releases write their texts from then on.")
        : m_writeSites->isChecked() ? m_replacedText
                                    : QString();
    m_replaced->setText(text);
    m_replaced->setWordWrap(true);
    m_replaced->setVisible(!text.isEmpty());
}

void NewReleaseDialog::setInstallerFor(std::function<QString(const QString &)> installerFor) {
    m_installerFor = std::move(installerFor);
    // A new function starts the following afresh: a path typed or browsed for earlier is replaced
    // just below.
    m_installerChosen = false;
    if (m_installerFor)
        m_installer->setText(QDir::toNativeSeparators(m_installerFor(m_version->text())));
}

NewRelease NewReleaseDialog::release() const {
    NewRelease release;
    // Version and date are handed over just as typed; only the installer is tidied.
    release.version = m_version->text();
    release.date = m_date->text();
    release.installer = installerPath(m_installer->text());
    // A box that cannot be ticked counts as unticked, whatever its state.
    release.writeSites = m_writeSites->isEnabled() && m_writeSites->isChecked();
    return release;
}

void NewReleaseDialog::accept() {
    const QString installer = installerPath(m_installer->text());
    // An empty installer is allowed and skips the checks. The version and the date are not checked
    // here.
    if (!installer.isEmpty()) {
        const QFileInfo info(installer);
        QString problem;
        // A folder passes the first test, since it exists, and is caught by the second.
        if (!info.exists())
            problem = tr("There is no file %1.");
        else if (!info.isFile())
            problem = tr("%1 is not a regular file.");
        if (!problem.isEmpty()) {
            DialogLook::setNote(m_note, problem.arg(QDir::toNativeSeparators(installer)));
            m_installer->setFocus(Qt::OtherFocusReason);
            m_installer->selectAll();
            // Returning without QDialog::accept() is what keeps the dialog open, with the path
            // selected for retyping.
            return;
        }
    }
    QDialog::accept();
}

void NewReleaseDialog::browse() {
    const QString installer = installerPath(m_installer->text());
    // With an empty box the file dialog keeps the file name it already had.
    if (!installer.isEmpty())
        m_installerDialog.setFileName(installer);
    if (m_services.runFileDialog(m_installerDialog, this)) {
        // setText() does not send textEdited, so a browsed path has to be marked as chosen here,
        // or the next change of the version would overwrite it. A cancelled file dialog changes
        // neither.
        m_installerChosen = true;
        m_installer->setText(QDir::toNativeSeparators(m_installerDialog.fileName()));
    }
}

} // namespace velmora
