#pragma once

#include <functional>

class QWidget;

namespace velmora {

// Runs work once, after a window's first frame: when the window system has first exposed the
// shown window and the event loop has come back from painting it. What the first frame does not
// need waits there, so the window is on the screen as soon as it can be. A window that is never
// shown never runs it; the work goes with the window.
void afterFirstFrame(QWidget *window, std::function<void()> work);

} // namespace velmora
