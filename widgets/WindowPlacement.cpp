#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QWidget>

#include <optional>

namespace velmora {

WindowPlacement::WindowPlacement(QWidget *window) : m_window(window) {}

QString WindowPlacement::name() const {
    return m_window->objectName();
}

int WindowPlacement::left() const {
    return m_window->frameGeometry().x();
}
int WindowPlacement::top() const {
    return m_window->frameGeometry().y();
}
int WindowPlacement::width() const {
    return m_window->frameGeometry().width();
}
int WindowPlacement::height() const {
    return m_window->frameGeometry().height();
}

// move() places a top-level window by its frame.
void WindowPlacement::setLeft(int left) {
    m_window->move(left, m_window->pos().y());
}
void WindowPlacement::setTop(int top) {
    m_window->move(m_window->pos().x(), top);
}

namespace {

QSize frameExtra(const QWidget *window) {
    return window->frameGeometry().size() - window->size();
}

// Gives the window the client size that makes the outer size asked for.
void applyOuterSize(QWidget *window, std::optional<int> width, std::optional<int> height) {
    const QSize extra = frameExtra(window);
    if (width) {
        const int client = qMax(0, *width - extra.width());
        if (window->minimumWidth() == window->maximumWidth())
            window->setFixedWidth(client);
        else
            window->resize(client, window->height());
    }
    if (height) {
        const int client = qMax(0, *height - extra.height());
        if (window->minimumHeight() == window->maximumHeight())
            window->setFixedHeight(client);
        else
            window->resize(window->width(), client);
    }
}

const char *const kWatcherName = "velmoraFrameWatcher";

// A window that has not been shown has no frame yet, so an outer size set then would grow by
// the frame at every restart. The size is applied once more when the frame is known.
class FrameWatcher : public QObject {
public:
    explicit FrameWatcher(QWidget *window) : QObject(window), m_window(window) {
        setObjectName(QLatin1String(kWatcherName));
        window->installEventFilter(this);
    }

    static FrameWatcher *of(QWidget *window) {
        if (auto *watcher = window->findChild<QObject *>(QLatin1String(kWatcherName),
                                                         Qt::FindDirectChildrenOnly))
            return static_cast<FrameWatcher *>(watcher);
        return new FrameWatcher(window);
    }

    std::optional<int> width;
    std::optional<int> height;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            if (!frameExtra(m_window).isNull()) {
                m_window->removeEventFilter(this);
                applyOuterSize(m_window, width, height);
                deleteLater();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_window;
};

void setOuterSize(QWidget *window, std::optional<int> width, std::optional<int> height) {
    applyOuterSize(window, width, height);
    if (window->isVisible() || !frameExtra(window).isNull())
        return;
    FrameWatcher *watcher = FrameWatcher::of(window);
    if (width)
        watcher->width = width;
    if (height)
        watcher->height = height;
}

} // namespace

// The stored sizes are outer sizes: the frame is taken off to give the client size.
// Setting the size the window already has changes nothing: before the first showing the frame
// is not known yet, and taking it off a size that was read without it would shrink the window.
void WindowPlacement::setWidth(int width) {
    if (width != this->width())
        setOuterSize(m_window, width, std::nullopt);
}

void WindowPlacement::setHeight(int height) {
    if (height != this->height())
        setOuterSize(m_window, std::nullopt, height);
}

PlacementOwner::State WindowPlacement::state() const {
    if (m_window->isMinimized())
        return State::Minimized;
    if (m_window->isMaximized())
        return State::Maximized;
    return State::Normal;
}

void WindowPlacement::setState(State state) {
    Qt::WindowStates states = m_window->windowState() &
                              ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == State::Minimized)
        states |= Qt::WindowMinimized;
    else if (state == State::Maximized)
        states |= Qt::WindowMaximized;
    m_window->setWindowState(states);
}

} // namespace velmora
