#include "platform/Application.h"

#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace velmora {

namespace {
QString g_title;
QString g_hint;
std::function<void()> g_onHint;
} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
    installEventFilter(this);
}

Application::~Application() {
    g_onHint = nullptr;
}

Application *Application::instance() {
    return qobject_cast<Application *>(qApp);
}

QString Application::title() {
    return g_title;
}

void Application::setTitle(const QString &title) {
    g_title = title;
}

QString Application::hint() {
    return g_hint;
}

void Application::setOnHint(std::function<void()> handler) {
    g_onHint = std::move(handler);
}

QString Application::longHint(const QString &hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString hintOf(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (!w->statusTip().isEmpty())
            return Application::longHint(w->statusTip());
    }
    return QString();
}

void Application::updateHint() {
    const QString hint = hintOf(QApplication::widgetAt(QCursor::pos()));
    if (hint == g_hint)
        return;
    g_hint = hint;
    if (g_onHint)
        g_onHint();
}

void Application::scheduleHintUpdate() {
    // The hint is looked at again once the waiting events have been handled, so that a handler
    // that changes a control's hint during the mouse move is seen.
    if (m_hintUpdatePending)
        return;
    m_hintUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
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
