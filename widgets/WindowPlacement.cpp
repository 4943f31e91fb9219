#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>

#include <optional>
#include <utility>

namespace velmora {

namespace {

const char *const kTrackerName = "velmoraPlacementTracker";

bool inNormalState(const QWidget *window) {
    return !(window->windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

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

} // namespace

// What a window's placement needs beyond the moment: outer sizes that wait for the window's
// frame, and the frame's widths, last seen in the normal state, to give the normal placement's
// outer frame while the window shows another state.
class PlacementTracker : public QObject {
public:
    explicit PlacementTracker(QWidget *window) : QObject(window), m_window(window) {
        setObjectName(QLatin1String(kTrackerName));
        window->installEventFilter(this);
    }

    static PlacementTracker *of(QWidget *window) {
        // Found by its name: the class has no meta-object of its own.
        if (auto *tracker = window->findChild<QObject *>(QLatin1String(kTrackerName),
                                                         Qt::FindDirectChildrenOnly))
            return static_cast<PlacementTracker *>(tracker);
        return new PlacementTracker(window);
    }

    // The outer frame the window has in its normal state: its own while it shows that state.
    // Minimised or maximised, Qt keeps the normal client area; the frame's widths are those
    // last seen around it (none before the window was first framed).
    QRect normalFrame() const {
        if (inNormalState(m_window))
            return m_window->frameGeometry();
        QRect client = m_window->normalGeometry();
        if (!client.isValid())
            client = m_window->geometry();
        return client.marginsAdded(m_margins);
    }

    // An outer size is only known to fit once the window system has framed the window in its
    // normal state: before the first showing the frame is not known, and a maximised window
    // has another frame (or none). So a size set before the first framing waits for it.
    void setOuterWidth(int width) {
        m_width = width;
        if (m_framed)
            applyPending();
    }
    void setOuterHeight(int height) {
        m_height = height;
        if (m_framed)
            applyPending();
    }
    std::optional<int> pendingWidth() const { return m_width; }
    std::optional<int> pendingHeight() const { return m_height; }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            if (hasFrame())
                frameSeen();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool hasFrame() const { return m_window->isVisible() && !frameExtra(m_window).isNull(); }

    void frameSeen() {
        const bool normal = inNormalState(m_window);
        if (!m_framed) {
            // The first framing: a waiting size fits the normal state's frame only. A window
            // that comes up minimised or maximised keeps its size, and the sizes read back as
            // set until it shows its normal state.
            m_framed = true;
            applyPending();
        } else if (normal) {
            // Back from another state the frame may still be changing: the window keeps the
            // size it has rather than one worked out from a passing frame.
            m_width.reset();
            m_height.reset();
        }
        if (normal) {
            const QRect frame = m_window->frameGeometry();
            const QRect client = m_window->geometry();
            m_margins = QMargins(client.left() - frame.left(), client.top() - frame.top(),
                                 frame.right() - client.right(), frame.bottom() - client.bottom());
        }
    }

    void applyPending() {
        if ((!m_width && !m_height) || !inNormalState(m_window))
            return;
        applyOuterSize(m_window, std::exchange(m_width, std::nullopt),
                       std::exchange(m_height, std::nullopt));
    }

    QWidget *m_window;
    bool m_framed = false; // the window system has framed the window at least once
    QMargins m_margins;
    std::optional<int> m_width;
    std::optional<int> m_height;
};

WindowPlacement::WindowPlacement(QWidget *window)
    : m_window(window), m_tracker(PlacementTracker::of(window)) {}

QString WindowPlacement::name() const {
    return m_window->objectName();
}

int WindowPlacement::left() const {
    return m_tracker->normalFrame().x();
}
int WindowPlacement::top() const {
    return m_tracker->normalFrame().y();
}
int WindowPlacement::width() const {
    return m_tracker->pendingWidth().value_or(m_tracker->normalFrame().width());
}
int WindowPlacement::height() const {
    return m_tracker->pendingHeight().value_or(m_tracker->normalFrame().height());
}

// move() places a top-level window by its frame.
void WindowPlacement::setLeft(int left) {
    m_window->move(left, m_window->pos().y());
}
void WindowPlacement::setTop(int top) {
    m_window->move(m_window->pos().x(), top);
}

// The stored sizes are outer sizes: the frame is taken off to give the client size. Setting the
// size the window already reads back changes nothing: before the first showing that is its
// client size, and taking an unknown frame off it would shrink the window.
void WindowPlacement::setWidth(int width) {
    if (width != this->width())
        m_tracker->setOuterWidth(width);
}

void WindowPlacement::setHeight(int height) {
    if (height != this->height())
        m_tracker->setOuterHeight(height);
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
