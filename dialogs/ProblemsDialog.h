#pragma once

#include "document/FormProblems.h"

#include <QDialog>
#include <QRect>

#include <optional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmora {

// The list of the form's problems, beside the window while the author mends them: one row each
// with the line (page and label), what finds it, what is wrong and how to mend it. Enter or a
// double-click on a row asks the window to go to the row's box. It shows what it is given and
// holds no widget of the window.
class ProblemsDialog : public QDialog {
    Q_OBJECT

public:
    explicit ProblemsDialog(QWidget *parent = nullptr);

    // Shows the rows; the row that was current stays current where it is still listed.
    void setProblems(const QList<FormProblem> &problems);
    QTreeWidget *list() const { return m_list; }
    void setVisible(bool visible) override;

    // Moves the list out of the way of a box (in screen coordinates) it covers, the least
    // distance that frees it; a list that covers nothing of the box stays where it is.
    void keepClearOf(const QRect &box);

    // Where the list goes beside the window (frames, in screen coordinates): right of it, else
    // left, else below, else above; as tall (beside) or as wide (below, above) as the window, and
    // narrowed or lowered to the room the screen leaves, down to the least size. Nothing when no
    // side has that much room.
    static std::optional<QRect> placeBeside(const QRect &window, const QSize &size,
                                            const QSize &least, const QRect &screen);
    // Where a list (a frame) goes so that it leaves the box free: where it is when it does not
    // cover it, else moved above, below, left or right of the box, whichever is the shortest
    // move that stays on the screen; on a screen too small for that, the place that covers the
    // least of the box.
    static QRect clearOf(const QRect &list, const QRect &box, const QRect &screen);

Q_SIGNALS:
    // The author asked for the box of a problem's line.
    void goToLine(int key, velmora::BoxColumn column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void goToRow(QTreeWidgetItem *item);
    void showDetail(const QTreeWidgetItem *item);

    QTreeWidget *m_list = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_detail = nullptr;
    // Placed once, when first shown: later showings keep the place, also one the author chose.
    bool m_placed = false;
};

} // namespace velmora
