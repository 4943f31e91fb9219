#pragma once

#include "storage/FormInfo.h"

class QWidget;

namespace velmora {

// Gives a TFormInfo a top-level QWidget: its objectName, its outer frame position and size, and
// its normal, minimised or maximised state. A window of fixed size keeps its size fixed, at the
// size it is given.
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
};

} // namespace velmora
