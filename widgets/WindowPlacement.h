#pragma once

#include "storage/FormInfo.h"

class QWidget;

namespace velmora {

class PlacementTracker;

// Gives a TFormInfo a top-level QWidget: its objectName, its outer frame position and size, and
// its normal, minimised or maximised state. A window of fixed size keeps its size fixed, at the
// size it is given.
//
// What it reads back is the placement the window shows in its normal state: while the window is
// minimised or maximised, the normal placement it returns to, so that a close in either state
// stores the same numbers as a close in the normal state and the window comes back the same
// size. An outer size is applied once the window system has framed the window in its normal
// state (before that its frame is not known); until then it reads back as set.
class WindowPlacement : public PlacementOwner {
public:
    explicit WindowPlacement(QWidget *window);

    QString name() const override;
    int left() const override;
    int top() const override;
    int width() const override;
    int height() const override;
    void setLeft(int left) override;
    void setTop(int top) override;
    void setWidth(int width) override;
    void setHeight(int height) override;
    State state() const override;
    void setState(State state) override;

private:
    QWidget *m_window;
    // Kept by the window, so that it outlives this object and is shared by every placement of
    // the window.
    PlacementTracker *m_tracker;
};

} // namespace velmora
