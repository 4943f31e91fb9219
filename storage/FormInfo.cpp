/*
 * Carries a window's placement between its PlacementOwner and one section of a Settings store.
 * Load and Save both settle the key names first, so they use the same section while no property is
 * changed in between. Loaded is the entry for start-up and does nothing with AutoLoad off; saving
 * waits for a call to Save.
 */
#include "storage/FormInfo.h"

#include "platform/ProgramPaths.h"
#include "storage/Settings.h"

namespace velmora {

namespace {
const QString kWindowState = QStringLiteral("WindowState");
const QString kTop = QStringLiteral("Top");
const QString kLeft = QStringLiteral("Left");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
} // namespace

// Keeps a reference, so the owner must outlive this object, and asks it for name() at once.
TFormInfo::TFormInfo(PlacementOwner &owner)
    : m_owner(owner), m_company(placeholderCompany()), m_formName(owner.name()) {}

QString TFormInfo::placeholderCompany() {
    return QStringLiteral("MyCompany");
}

void TFormInfo::Loaded() {
    if (m_autoLoad)
        Load();
}

void TFormInfo::fillKeyNames() {
    const QString exe = m_programFileName.isEmpty() ? ProgramPaths::fileName() : m_programFileName;
    // Cuts the last four characters, whatever they are: "Editor.exe" gives "Editor", and a name of
    // four characters or fewer gives an empty AppName.
    if (m_appName.isEmpty())
        m_appName = exe.size() > 4 ? exe.left(exe.size() - 4) : QString();
    if (m_formName.isEmpty())
        m_formName = m_owner.name();
    if (m_company.isEmpty())
        m_company = placeholderCompany();
}

void TFormInfo::Load() {
    fillKeyNames();
    const Settings settings(m_company, m_appName, m_settingsFolder);
    // Each default is the owner's present value, so a missing or non-numeric entry leaves that
    // property as it was.
    m_owner.setWidth(settings.readInteger(m_formName, kWidth, m_owner.width()));
    m_owner.setHeight(settings.readInteger(m_formName, kHeight, m_owner.height()));
    m_owner.setLeft(settings.readInteger(m_formName, kLeft, m_owner.left()));
    m_owner.setTop(settings.readInteger(m_formName, kTop, m_owner.top()));
    const bool normal = settings.readBool(m_formName, kWindowState,
                                          m_owner.state() == PlacementOwner::State::Normal);
    m_owner.setState(normal ? PlacementOwner::State::Normal : PlacementOwner::State::Maximized);
}

void TFormInfo::Save() {
    fillKeyNames();
    const Settings settings(m_company, m_appName, m_settingsFolder);
    settings.writeBool(m_formName, kWindowState, m_owner.state() == PlacementOwner::State::Normal);
    settings.writeInteger(m_formName, kTop, m_owner.top());
    settings.writeInteger(m_formName, kLeft, m_owner.left());
    settings.writeInteger(m_formName, kWidth, m_owner.width());
    settings.writeInteger(m_formName, kHeight, m_owner.height());
}

} // namespace velmora
