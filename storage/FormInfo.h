#pragma once

#include <QString>

namespace velmora {

// The window whose placement a TFormInfo keeps: outer position and size in screen pixels, and
// its state. The main window implements it with its QWidget (widgets/WindowPlacement.h).
class PlacementOwner {
public:
    enum class State { Normal, Minimized, Maximized };

    virtual ~PlacementOwner() = default;

    virtual QString name() const = 0;
    virtual int left() const = 0;
    virtual int top() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void setLeft(int left) = 0;
    virtual void setTop(int top) = 0;
    virtual void setWidth(int width) = 0;
    virtual void setHeight(int height) = 0;
    virtual State state() const = 0;
    virtual void setState(State state) = 0;
};

// Keeps its owner's placement in section FormName of Software\Company\AppName.
class TFormInfo {
public:
    // Create: FormName from the owner, the placeholder company, no AppName, AutoLoad on.
    explicit TFormInfo(PlacementOwner &owner);

    bool AutoLoad() const { return m_autoLoad; }
    void setAutoLoad(bool autoLoad) { m_autoLoad = autoLoad; }
    QString Company() const { return m_company; }
    void setCompany(const QString &company) { m_company = company; }
    QString AppName() const { return m_appName; }
    void setAppName(const QString &appName) { m_appName = appName; }
    QString FormName() const { return m_formName; }
    void setFormName(const QString &formName) { m_formName = formName; }
    // Where the settings files live; empty means the user's configuration folder.
    void setSettingsFolder(const QString &folder) { m_settingsFolder = folder; }
    // The executable's file name, which gives AppName when none is set; empty means the running
    // program's.
    void setProgramFileName(const QString &fileName) { m_programFileName = fileName; }

    // To be called once the owner has been built, before it is first shown: loads the
    // placement when AutoLoad is on.
    void Loaded();
    // Width, Height, Left, Top, each applied before the next is read, then the state.
    void Load();
    // WindowState, Top, Left, Width, Height. Raises SettingsError when a write is refused.
    void Save();

    // Used when Company is empty.
    static QString placeholderCompany();

private:
    // Fills empty properties from the executable, the owner and the placeholder; they keep
    // these values for the rest of the run.
    void fillKeyNames();

    PlacementOwner &m_owner;
    bool m_autoLoad = true;
    QString m_company;
    QString m_appName;
    QString m_formName;
    QString m_settingsFolder;
    QString m_programFileName;
};

} // namespace velmora
