#include "widgets/FirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace velmora {

namespace {

// Watches the widget for its showing, then its window for the first exposure: the widgets paint
// while the exposure is handled, so work queued then runs once the frame is out.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget *window, std::function<void()> work)
        : QObject(window), m_window(window), m_work(std::move(work)) {
        if (window->isVisible())
            watchWindow();
        else
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            watchWindow();
        } else if (watched == m_handle && event->type() == QEvent::Expose && m_handle &&
                   m_handle->isExposed()) {
            m_handle->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> work = std::move(m_work);
                deleteLater();
                work();
            });
        }
        return false;
    }

private:
    void watchWindow() {
        m_handle = m_window->windowHandle();
        if (!m_handle)
            return;
        m_handle->installEventFilter(this);
        // Exposed already (shown before this watch began): the frame is on its way.
        if (m_handle->isExposed()) {
            QEvent exposed(QEvent::Expose);
            eventFilter(m_handle, &exposed);
        }
    }

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    std::function<void()> m_work;
};

} // namespace

void afterFirstFrame(QWidget *window, std::function<void()> work) {
    new FirstFrameWatch(window, std::move(work));
}

} // namespace velmora
