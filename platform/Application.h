#pragma once

#include <QApplication>

#include <functional>

namespace velmora {

// The application object: the hint of the control under the mouse and one replaceable
// hint-change handler. Without an Application object (a plain QApplication) there is no hint.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    static Application *instance();

    // The hint of the widget under the mouse or of its nearest parent that has one (its
    // statusTip), only the part after a vertical bar; empty when none has a hint.
    static QString hint();
    // The one hint-change handler; a later call replaces the earlier handler.
    static void setOnHint(std::function<void()> handler);
    // Looks at the widget under the mouse again; runs the handler when the hint changed.
    static void updateHint();

    // The part of a hint after its first vertical bar, or the whole hint.
    static QString longHint(const QString &hint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleHintUpdate();
    bool m_hintUpdatePending = false;
    QString m_hint;
    std::function<void()> m_onHint;
};

// The hint computed for a widget: its own, else that of its nearest parent that has one.
QString hintOf(const QWidget *widget);

} // namespace velmora
