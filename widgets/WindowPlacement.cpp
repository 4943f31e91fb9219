#include "widgets/WindowPlacement.h"

#include <QWidget>

namespace velmora {

WindowPlacement::WindowPlacement(QWidget *window) : m_window(window) {}

QString WindowPlacement::name() const { return m_window->objectName(); }

int WindowPlacement::left() const { return m_window->frameGeometry().x(); }
int WindowPlacement::top() const { return m_window->frameGeometry().y(); }
int WindowPlacement::width() const { return m_window->frameGeometry().width(); }
int WindowPlacement::height() const { return m_window->frameGeometry().height(); }

// move() places a top-level window by its frame.
void WindowPlacement::setLeft(int left) { m_window->move(left, m_window->pos().y()); }
void WindowPlacement::setTop(int top) { m_window->move(m_window->pos().x(), top); }

// The stored sizes are outer sizes; the frame the window has now is taken off. Before the first
// show there is no frame yet, and the whole size goes to the client area.
void WindowPlacement::setWidth(int width) {
    const int client = qMax(0, width - (m_window->frameGeometry().width() - m_window->width()));
    if (m_window->minimumWidth() == m_window->maximumWidth())
        m_window->setFixedWidth(client);
    else
        m_window->resize(client, m_window->height());
}

void WindowPlacement::setHeight(int height) {
    const int client =
        qMax(0, height - (m_window->frameGeometry().height() - m_window->height()));
    if (m_window->minimumHeight() == m_window->maximumHeight())
        m_window->setFixedHeight(client);
    else
        m_window->resize(m_window->width(), client);
}

PlacementOwner::State WindowPlacement::state() const {
    if (m_window->isMinimized())
        return State::Minimized;
    if (m_window->isMaximized())
        return State::Maximized;
    return State::Normal;
}

void WindowPlacement::setState(State state) {
    Qt::WindowStates states = m_window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized |
                                                          Qt::WindowFullScreen);
    if (state == State::Minimized)
        states |= Qt::WindowMinimized;
    else if (state == State::Maximized)
        states |= Qt::WindowMaximized;
    m_window->setWindowState(states);
}

} // namespace velmora
