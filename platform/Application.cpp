/*
 * Keeps track of the hint of the control under the mouse. The application object filters its own
 * events, and those of a widget that may change the hint ask for one deferred look. That look
 * compares the hint found with the stored one and runs the handler only when they differ.
 */
#include "platform/Application.h"

#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace velmora {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
    installEventFilter(this);
}

Application::~Application() = default;

Application *Application::instance() {
    return qobject_cast<Application *>(qApp);
}

QString Application::hint() {
    const Application *app = instance();
    return app ? app->m_hint : QString();
}

void Application::setOnHint(std::function<void()> handler) {
    if (Application *app = instance())
        app->m_onHint = std::move(handler);
}

QString Application::longHint(const QString &hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    // "Open|Opens a form" gives "Opens a form"; without a bar the index is -1 and the text is kept
    // whole.
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString hintOf(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        // A tip such as "Open|" is not empty, so it ends the walk with an empty hint and hides the
        // parents' hints.
        if (!w->statusTip().isEmpty())
            return Application::longHint(w->statusTip());
    }
    return QString();
}

void Application::updateHint() {
    Application *app = instance();
    if (!app)
        return;
    const QString hint = hintOf(QApplication::widgetAt(QCursor::pos()));
    if (hint == app->m_hint)
        return;
    // Stored before the handler runs, so that a handler calling hint() reads the new text.
    app->m_hint = hint;
    if (app->m_onHint)
        app->m_onHint();
}

void Application::scheduleHintUpdate() {
    // The hint is looked at again once the waiting events have been handled, so that a handler
    // that changes a control's hint during the mouse move is seen.
    if (m_hintUpdatePending)
        return;
    m_hintUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that events raised by the handler can ask for another look.
        m_hintUpdatePending = false;
        updateHint();
    });
}

bool Application::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverMove:
    case QEvent::StatusTip:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched->isWidgetType())
            scheduleHintUpdate();
        break;
    default:
        break;
    }
    return QApplication::eventFilter(watched, event);
}

} // namespace velmora
