/*
 * Lets the user choose the layouts to export, the folder for their texts and the optional PAD,
 * AppStream and winget targets, and converts these to and from a Sites. setSites() fills the list
 * and the fields, and sites() reads them back as cleaned absolute paths. The browse methods run
 * their file dialogs through the services passed in and write the choice into the field. Edits of
 * the fields and moves in the list lead to check(), which shows the first problem and enables
 * Export when there is none.
 */
#include "dialogs/SitesDialog.h"

#include "dialogs/DialogLook.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// A filter is a row of pairs, the shown name and then its pattern, all parted by "|".
const QString kFormFilter = QStringLiteral("Form Files ( *.frm )|*.frm|All Files ( *.* )|*.*");
const QString kPadFilter = QStringLiteral("PAD Files ( *.xml )|*.xml");
const QString kAppStreamFilter =
    QStringLiteral("AppStream Files ( *.metainfo.xml )|*.metainfo.xml|XML Files ( *.xml )|*.xml");

// A path as the sites keep it: absolute and cleaned; empty when the text is empty or only names
// a path relative to nothing in particular.
QString fullPath(const QString &text) {
    // For example, "/work/texts/../out/" gives "/work/out", while "texts" gives an empty string.
    // Callers that must tell a relative path from an empty field have to look at the field's text
    // as well.
    const QString path = text.trimmed();
    if (path.isEmpty() || QDir::isRelativePath(path))
        return QString();
    return QDir::cleanPath(path);
}

} // namespace

// Usable without setSites(): the dialog then starts with an empty list and empty fields, and
// Export is disabled.
SitesDialog::SitesDialog(const Services &services, QWidget *parent)
    : QDialog(parent), m_services(services),
      m_layoutsDialog(FileDialog::Mode::OpenMany, kFormFilter, QStringLiteral("*.frm"), false),
      m_folderDialog(FileDialog::Mode::Folder, QString(), QString(), false),
      // The PAD file is written again at every export: picking it asks no replace question.
      m_padDialog(FileDialog::Mode::Save, kPadFilter, QStringLiteral("*.xml"), false),
      // The AppStream file gains each release: picking one that is there asks nothing either.
      m_appStreamDialog(FileDialog::Mode::Save, kAppStreamFilter, QStringLiteral("*.metainfo.xml"),
                        false),
      m_wingetDialog(FileDialog::Mode::Folder, QString(), QString(), false) {
    setObjectName(QStringLiteral("SitesDialog"));
    setWindowTitle(tr("Export for All Sites"));
    // Each file dialog names the command and what it picks.
    m_layoutsDialog.setTitle(tr("Export for All Sites: Layouts"));
    m_folderDialog.setTitle(tr("Export for All Sites: Folder"));
    m_padDialog.setTitle(tr("Export for All Sites: PAD File"));
    m_appStreamDialog.setTitle(tr("Export for All Sites: AppStream File"));
    m_wingetDialog.setTitle(tr("Export for All Sites: winget Folder"));

    m_layouts = new QListWidget(this);
    m_layouts->setObjectName(QStringLiteral("Layouts"));
    m_layouts->setSelectionMode(QAbstractItemView::SingleSelection);
    m_add = new QPushButton(tr("&Add ..."), this);
    m_add->setObjectName(QStringLiteral("Add"));
    m_remove = new QPushButton(tr("&Remove"), this);
    m_remove->setObjectName(QStringLiteral("Remove"));
    auto *listButtons = new QVBoxLayout;
    listButtons->addWidget(m_add);
    listButtons->addWidget(m_remove);
    listButtons->addStretch();
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(m_layouts, 1);
    listRow->addLayout(listButtons);

    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("Folder"));
    // The four Browse buttons each mark a different letter (B, o, s, w), so that each has its own
    // Alt key; a new caption must keep clear of the letters already used in the dialog.
    m_browseFolder = new QPushButton(tr("&Browse ..."), this);
    m_browseFolder->setObjectName(QStringLiteral("BrowseFolder"));
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browseFolder);

    m_pad = new QLineEdit(this);
    m_pad->setObjectName(QStringLiteral("PadFile"));
    // The grey "none" shows that an empty field is a valid answer here; check() accepts it, as it
    // does for the AppStream file and the winget folder.
    m_pad->setPlaceholderText(tr("none"));
    m_browsePad = new QPushButton(tr("Br&owse ..."), this);
    m_browsePad->setObjectName(QStringLiteral("BrowsePad"));
    auto *padRow = new QHBoxLayout;
    padRow->addWidget(m_pad, 1);
    padRow->addWidget(m_browsePad);

    // Written by a release, with the texts and the PAD file.
    m_appStream = new QLineEdit(this);
    m_appStream->setObjectName(QStringLiteral("AppStreamFile"));
    m_appStream->setPlaceholderText(tr("none"));
    m_browseAppStream = new QPushButton(tr("Brow&se ..."), this);
    m_browseAppStream->setObjectName(QStringLiteral("BrowseAppStream"));
    auto *appStreamRow = new QHBoxLayout;
    appStreamRow->addWidget(m_appStream, 1);
    appStreamRow->addWidget(m_browseAppStream);

    m_winget = new QLineEdit(this);
    m_winget->setObjectName(QStringLiteral("WingetFolder"));
    m_winget->setPlaceholderText(tr("none"));
    m_browseWinget = new QPushButton(tr("Bro&wse ..."), this);
    m_browseWinget->setObjectName(QStringLiteral("BrowseWinget"));
    auto *wingetRow = new QHBoxLayout;
    wingetRow->addWidget(m_winget, 1);
    wingetRow->addWidget(m_browseWinget);

    QLabel *layoutsLabel = DialogLook::captionFor(tr("&Layouts, one per site:"), m_layouts);
    auto *form = new QFormLayout;
    form->addRow(DialogLook::captionFor(tr("&Folder for the texts:"), m_folder), folderRow);
    form->addRow(DialogLook::captionFor(tr("&PAD file (optional):"), m_pad), padRow);
    form->addRow(DialogLook::captionFor(tr("AppS&tream file (optional):"), m_appStream),
                 appStreamRow);
    form->addRow(DialogLook::captionFor(tr("w&inget folder (optional):"), m_winget), wingetRow);

    m_note = DialogLook::addNote(this);
    m_buttons = new QDialogButtonBox(this);
    // The accept role makes the box emit accepted() on a click, which is connected to accept()
    // below. As the default button, Export also answers Enter.
    m_export = m_buttons->addButton(tr("&Export"), QDialogButtonBox::AcceptRole);
    m_export->setObjectName(QStringLiteral("Export"));
    m_export->setDefault(true);
    m_cancel = m_buttons->addButton(QDialogButtonBox::Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(layoutsLabel);
    layout->addLayout(listRow, 1);
    layout->addLayout(form);
    layout->addWidget(m_note);
    layout->addWidget(m_buttons);

    // Tab goes through the dialog from top to bottom, each field followed by its Browse button. A
    // new control has to be put into this chain at its place.
    setTabOrder(m_layouts, m_add);
    setTabOrder(m_add, m_remove);
    setTabOrder(m_remove, m_folder);
    setTabOrder(m_folder, m_browseFolder);
    setTabOrder(m_browseFolder, m_pad);
    setTabOrder(m_pad, m_browsePad);
    setTabOrder(m_browsePad, m_appStream);
    setTabOrder(m_appStream, m_browseAppStream);
    setTabOrder(m_browseAppStream, m_winget);
    setTabOrder(m_winget, m_browseWinget);
    setTabOrder(m_browseWinget, m_buttons);

    connect(m_add, &QPushButton::clicked, this, &SitesDialog::addLayouts);
    connect(m_remove, &QPushButton::clicked, this, &SitesDialog::removeLayout);
    connect(m_browseFolder, &QPushButton::clicked, this, &SitesDialog::browseFolder);
    connect(m_browsePad, &QPushButton::clicked, this, &SitesDialog::browsePad);
    // textChanged also comes when the text is set by code, so the browse methods need no check of
    // their own after filling a field.
    connect(m_folder, &QLineEdit::textChanged, this, &SitesDialog::check);
    connect(m_pad, &QLineEdit::textChanged, this, &SitesDialog::check);
    connect(m_browseAppStream, &QPushButton::clicked, this, &SitesDialog::browseAppStream);
    connect(m_browseWinget, &QPushButton::clicked, this, &SitesDialog::browseWinget);
    connect(m_appStream, &QLineEdit::textChanged, this, &SitesDialog::check);
    connect(m_winget, &QLineEdit::textChanged, this, &SitesDialog::check);
    // Moving the current row matters to check() because Remove is enabled by it.
    connect(m_layouts, &QListWidget::currentRowChanged, this, &SitesDialog::check);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    DialogLook::apply(*this);
    resize(520, 400);
    // Nothing has been reported so far, so this first call disables Remove and Export and asks for
    // a layout.
    check();
}

// Replaces all that the dialog showed. The layouts go through addLayout(), so one that is listed
// twice appears once.
void SitesDialog::setSites(const Sites &sites) {
    m_layouts->clear();
    for (const QString &layout : sites.layouts)
        addLayout(layout);
    // addLayout() makes each layout current as it comes in, which would leave the last one
    // selected; the list opens on its first row instead, or on none (-1) when it is empty.
    m_layouts->setCurrentRow(m_layouts->count() > 0 ? 0 : -1);
    // The fields show the platform's own separators; fullPath() turns them back into "/" when
    // sites() reads the fields.
    m_folder->setText(QDir::toNativeSeparators(sites.folder));
    m_pad->setText(QDir::toNativeSeparators(sites.padFile));
    m_appStream->setText(QDir::toNativeSeparators(sites.appStream));
    m_winget->setText(QDir::toNativeSeparators(sites.wingetFolder));
    // Setting a field to the text it already has emits nothing, so the check does not depend on
    // those signals.
    check();
}

// A relative path comes back empty, just like a field left empty. check() keeps Export disabled in
// that state, so an accepted dialog has no such path.
Sites SitesDialog::sites() const {
    Sites sites;
    sites.folder = fullPath(m_folder->text());
    sites.padFile = fullPath(m_pad->text());
    sites.appStream = fullPath(m_appStream->text());
    sites.wingetFolder = fullPath(m_winget->text());
    // The path is taken from the item's data, not from its text, which has native separators.
    for (int row = 0; row < m_layouts->count(); ++row)
        sites.layouts << m_layouts->item(row)->data(Qt::UserRole).toString();
    return sites;
}

// Adds a layout once. A relative name is resolved against the current directory, and the path is
// cleaned before it is compared, so "/a/./x.frm" and "/a/x.frm" are one layout. The comparison
// minds upper and lower case.
void SitesDialog::addLayout(const QString &fileName) {
    const QString path = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    for (int row = 0; row < m_layouts->count(); ++row) {
        if (m_layouts->item(row)->data(Qt::UserRole).toString() == path) {
            // A layout that is there already is made current, which shows the user where it
            // stands.
            m_layouts->setCurrentRow(row);
            return;
        }
    }
    // Given the list as its parent, the item is appended to it at once and belongs to it.
    auto *item = new QListWidgetItem(QDir::toNativeSeparators(path), m_layouts);
    item->setData(Qt::UserRole, path);
    // The tooltip shows the whole path where the list is too narrow for it.
    item->setToolTip(item->text());
    m_layouts->setCurrentItem(item);
}

void SitesDialog::addLayouts() {
    // The dialog opens where the last layout in the list is.
    if (m_layouts->count() > 0)
        m_layoutsDialog.setFileName(
            m_layouts->item(m_layouts->count() - 1)->data(Qt::UserRole).toString());
    // When the dialog is not confirmed, the list stays as it was.
    if (!m_services.runFileDialog(m_layoutsDialog, this))
        return;
    // Several files can be picked at once; those already in the list are passed over, and the last
    // one picked ends up current.
    for (const QString &fileName : m_layoutsDialog.fileNames())
        addLayout(fileName);
    check();
}

void SitesDialog::removeLayout() {
    const int row = m_layouts->currentRow();
    if (row < 0)
        return;
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete m_layouts->takeItem(row);
    // The row that moves up into the gap becomes current, so Remove can be pressed again and
    // again. With three layouts, removing row 0 leaves row 0 current, and removing row 2 gives
    // qMin(2, 1), the new last row.
    if (m_layouts->count() > 0)
        m_layouts->setCurrentRow(qMin(row, m_layouts->count() - 1));
    else
        m_add->setFocus(Qt::OtherFocusReason);
    // The current row can have the same number before and after, so the check is not left to
    // currentRowChanged. With the list empty, it disables Remove and Export.
    check();
}

// The dialog is pointed at the typed folder if that is a full path; otherwise its file name is
// left alone. Without a confirmed choice the field keeps its text.
void SitesDialog::browseFolder() {
    const QString folder = fullPath(m_folder->text());
    if (!folder.isEmpty())
        m_folderDialog.setFileName(folder);
    if (m_services.runFileDialog(m_folderDialog, this))
        m_folder->setText(QDir::toNativeSeparators(QDir::cleanPath(m_folderDialog.fileName())));
}

// A full path in the field comes first. Without one, a name in the folder for the texts is
// proposed: with "/work/texts" there, the dialog is given "/work/texts/pad_file.xml".
void SitesDialog::browsePad() {
    const QString pad = fullPath(m_pad->text());
    const QString folder = fullPath(m_folder->text());
    if (!pad.isEmpty())
        m_padDialog.setFileName(pad);
    else if (!folder.isEmpty())
        m_padDialog.setFileName(folder + QStringLiteral("/pad_file.xml"));
    if (m_services.runFileDialog(m_padDialog, this))
        m_pad->setText(QDir::toNativeSeparators(QDir::cleanPath(m_padDialog.fileName())));
}

// Works like browsePad(), but without a PAD-like default name: the closing "/" gives the folder
// and leaves the name for the user to type.
void SitesDialog::browseAppStream() {
    const QString file = fullPath(m_appStream->text());
    const QString folder = fullPath(m_folder->text());
    if (!file.isEmpty())
        m_appStreamDialog.setFileName(file);
    else if (!folder.isEmpty())
        m_appStreamDialog.setFileName(folder + QStringLiteral("/"));
    if (m_services.runFileDialog(m_appStreamDialog, this))
        m_appStream->setText(QDir::toNativeSeparators(QDir::cleanPath(m_appStreamDialog.fileName())));
}

// Without a full path of its own, the winget folder is looked for from the folder for the texts.
void SitesDialog::browseWinget() {
    const QString folder = fullPath(m_winget->text());
    if (!folder.isEmpty())
        m_wingetDialog.setFileName(folder);
    else if (!fullPath(m_folder->text()).isEmpty())
        m_wingetDialog.setFileName(fullPath(m_folder->text()));
    if (m_services.runFileDialog(m_wingetDialog, this))
        m_winget->setText(QDir::toNativeSeparators(QDir::cleanPath(m_wingetDialog.fileName())));
}

// Sets the state of Remove, the note and Export from what the widgets hold now; it can be called
// at any time and as often as needed. The tests follow the dialog from top to bottom, so the note
// names the topmost problem. Just the form of the paths is judged, not whether they exist on the
// disk.
void SitesDialog::check() {
    m_remove->setEnabled(m_layouts->currentRow() >= 0);
    QString problem;
    // fullPath() is empty both for an empty field and for a relative path, so the trimmed text is
    // tested too. An empty folder and the folder "texts" thus get different messages, and an
    // optional field is faulted when it holds text that is no full path.
    if (m_layouts->count() == 0)
        problem = tr("Add the layout of at least one site.");
    else if (m_folder->text().trimmed().isEmpty())
        problem = tr("Give the folder for the texts.");
    else if (fullPath(m_folder->text()).isEmpty())
        problem = tr("Give the folder as a full path.");
    else if (!m_pad->text().trimmed().isEmpty() && fullPath(m_pad->text()).isEmpty())
        problem = tr("Give the PAD file as a full path, or leave it empty.");
    else if (!m_appStream->text().trimmed().isEmpty() && fullPath(m_appStream->text()).isEmpty())
        problem = tr("Give the AppStream file as a full path, or leave it empty.");
    else if (!m_winget->text().trimmed().isEmpty() && fullPath(m_winget->text()).isEmpty())
        problem = tr("Give the winget folder as a full path, or leave it empty.");
    DialogLook::setNote(m_note, problem);
    m_export->setEnabled(problem.isEmpty());
}

} // namespace velmora
