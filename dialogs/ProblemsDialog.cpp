/*
 * Shows a list of problems in a window of its own, places that window beside its parent and sends
 * out the line and box of the row the author picks. setProblems stores each problem's key and box
 * column as item data in its row; a double-click or Enter leads to goToRow, which reads them back
 * and emits goToLine. A change of the current row refills the detail label below the list. Placing
 * is plain geometry on outer frames in screen coordinates: setVisible uses placeBeside for the
 * first showing, and keepClearOf uses clearOf to move a visible list off a box.
 */
#include "dialogs/ProblemsDialog.h"

#include "widgets/Look.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

namespace {

// The order matches the header labels and the texts each row is built from in setProblems; a
// change here must be made in both places.
enum Column { LineColumn, FoundByColumn, ProblemColumn, MendColumn };
// Both roles are stored on LineColumn only, so goToRow must read them from that same column.
constexpr int KeyRole = Qt::UserRole;
constexpr int BoxRole = Qt::UserRole + 1;

} // namespace

ProblemsDialog::ProblemsDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProblemsDialog"));
    setWindowTitle(tr("Problems"));
    setModal(false);
    setFont(Look::arial(11));
    resize(860, 300);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("ProblemCount"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ProblemList"));
    m_list->setRootIsDecorated(false);
    // Wrapped texts give rows different heights, so the tree must measure each one.
    m_list->setUniformRowHeights(false);
    m_list->setWordWrap(true);
    m_list->setAlternatingRowColors(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels(
        {tr("Line"), tr("Found by"), tr("What is wrong"), tr("How to mend it")});
    m_list->header()->setStretchLastSection(true);
    // The line and what found it are read whole ("Another [1], a free line (row 1)"); what is
    // wrong and the mend share the rest.
    m_list->header()->setSectionResizeMode(LineColumn, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(FoundByColumn, QHeaderView::ResizeToContents);
    m_list->setColumnWidth(ProblemColumn, 300);
    m_list->setStatusTip(tr("Enter or a double-click goes to the line"));
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { goToRow(item); });

    // The current row whole: the list's columns are too narrow for long mends.
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("ProblemDetail"));
    m_detail->setWordWrap(true);
    // Problem texts can quote what the author typed; as plain text, a "<" in them is shown and not
    // read as markup.
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_detail->setMinimumHeight(3 * m_detail->fontMetrics().lineSpacing());
    m_detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Connected once m_detail exists, because showDetail writes to it. A null item, as when the
    // list is emptied, clears the label.
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { showDetail(item); });

    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("Close"));
    // Enter in the list goes to a line; it never closes the list.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_count, 1);
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_detail);
    layout->addLayout(bottom);
}

// Rebuilds all rows. The row that was current is found again by its line, finder and problem
// texts; the mend is not compared, so a row whose mend alone changed still counts as the same.
// Among duplicates the first one wins.
void ProblemsDialog::setProblems(const QList<FormProblem> &problems) {
    const QTreeWidgetItem *current = m_list->currentItem();
    const QStringList was =
        current ? QStringList{current->text(LineColumn), current->text(FoundByColumn),
                              current->text(ProblemColumn)}
                : QStringList();
    // Deletes the items, current included, which is why the texts in was are copied before this.
    m_list->clear();
    QTreeWidgetItem *again = nullptr;
    for (const FormProblem &problem : problems) {
        auto *item = new QTreeWidgetItem(
            m_list, {problem.lineName(), problem.foundBy, problem.problem, problem.mend});
        item->setData(LineColumn, KeyRole, problem.key);
        item->setData(LineColumn, BoxRole, int(problem.column));
        for (int column = 0; column < m_list->columnCount(); ++column)
            item->setToolTip(column, item->text(column));
        if (!again && !was.isEmpty() &&
            QStringList{item->text(LineColumn), item->text(FoundByColumn),
                        item->text(ProblemColumn)} == was)
            again = item;
    }
    // Without a match the first row becomes current; in an empty list topLevelItem(0) is null and
    // no row is current.
    m_list->setCurrentItem(again ? again : m_list->topLevelItem(0));
    m_count->setText(problems.isEmpty()     ? tr("No problems.")
                     : problems.size() == 1 ? tr("1 problem.")
                                            : tr("%1 problems.").arg(problems.size()));
}

void ProblemsDialog::showDetail(const QTreeWidgetItem *item) {
    if (!item) {
        m_detail->clear();
        return;
    }
    QString where = item->text(LineColumn);
    if (!item->text(FoundByColumn).isEmpty())
        where += QLatin1String(" (") + item->text(FoundByColumn) + QLatin1Char(')');
    m_detail->setText(where + QLatin1String(": ") + item->text(ProblemColumn) + QLatin1Char('\n') +
                      item->text(MendColumn));
}

std::optional<QRect> ProblemsDialog::placeBeside(const QRect &window, const QSize &size,
                                                 const QSize &least, const QRect &screen) {
    // Beside: as tall as the window, as wide as the list, each cut to the screen.
    const int tall = std::min(std::max(size.height(), window.height()), screen.height());
    // The upper bound cannot fall below screen.top(), because tall was cut to the screen's height.
    // On a screen from 0 to 1079, a window at top 500 with tall 700 gives 1079 + 1 - 700 = 380, so
    // the list moves up to 380.
    const int top = std::clamp(window.top(), screen.top(), screen.bottom() + 1 - tall);
    // QRect's right() is the last pixel inside, so the difference is the count of free pixels.
    // With the screen ending at 1919 and the window at 1099 there are 820: a list 860 wide is
    // narrowed to 820 and starts at 1100, provided least is no wider than 820.
    const int rightRoom = screen.right() - window.right();
    if (rightRoom >= least.width())
        return QRect(window.right() + 1, top, std::min(size.width(), rightRoom), tall);
    const int leftRoom = window.left() - screen.left();
    if (leftRoom >= least.width()) {
        const int wide = std::min(size.width(), leftRoom);
        return QRect(window.left() - wide, top, wide, tall);
    }
    // Below or above: as wide as the list (at least the window), as high as the room allows.
    const int wide = std::min(std::max(size.width(), window.width()), screen.width());
    const int left = std::clamp(window.left(), screen.left(), screen.right() + 1 - wide);
    const int belowRoom = screen.bottom() - window.bottom();
    if (belowRoom >= least.height())
        return QRect(left, window.bottom() + 1, wide, std::min(size.height(), belowRoom));
    const int aboveRoom = window.top() - screen.top();
    if (aboveRoom >= least.height()) {
        const int high = std::min(size.height(), aboveRoom);
        return QRect(left, window.top() - high, wide, high);
    }
    return std::nullopt;
}

QRect ProblemsDialog::clearOf(const QRect &list, const QRect &box, const QRect &screen) {
    if (!list.intersects(box))
        return list;
    // Each move sets the list edge to edge with one side of the box; the 1 is there because QRect
    // edges are inclusive. A list from 100 to 399 and a box from 350 to 369 give 350 - 1 - 399 =
    // -50 upwards, or 369 + 1 - 100 = 270 downwards, so upwards wins if it stays on the screen.
    const QPoint moves[] = {
        {0, box.top() - 1 - list.bottom()}, // above the box
        {0, box.bottom() + 1 - list.top()}, // below it
        {box.left() - 1 - list.right(), 0}, // left of it
        {box.right() + 1 - list.left(), 0}, // right of it
    };
    std::optional<QRect> best;
    for (const QPoint &move : moves) {
        const QRect moved = list.translated(move);
        // One axis of each move is zero, so the Manhattan length is simply the distance moved. On
        // a tie the earlier entry in moves is kept.
        if (screen.contains(moved) &&
            (!best || (moved.topLeft() - list.topLeft()).manhattanLength() <
                          (best->topLeft() - list.topLeft()).manhattanLength()))
            best = moved;
    }
    if (best)
        return *best;
    // No room anywhere: the place on the screen that covers the least of the box.
    const auto covered = [&box](const QRect &rect) {
        const QRect both = rect.intersected(box);
        return both.isEmpty() ? 0LL : qint64(both.width()) * both.height();
    };
    QRect least = list;
    qint64 leastCovered = covered(list);
    for (const QPoint &move : moves) {
        QRect moved = list.translated(move);
        // Pulling the move back onto the screen can cover the box again, so the cover is measured
        // afterwards. std::max keeps the bounds in order for a list wider than the screen, which
        // then starts at the left edge.
        moved.moveLeft(std::clamp(moved.left(), screen.left(),
                                  std::max(screen.left(), screen.right() + 1 - moved.width())));
        moved.moveTop(std::clamp(moved.top(), screen.top(),
                                 std::max(screen.top(), screen.bottom() + 1 - moved.height())));
        // Only a strictly smaller cover replaces the present place, so the list does not move for
        // nothing.
        if (covered(moved) < leastCovered) {
            least = moved;
            leastCovered = covered(moved);
        }
    }
    return least;
}

void ProblemsDialog::keepClearOf(const QRect &box) {
    const QScreen *screen = this->screen();
    if (!isVisible() || !screen)
        return;
    const QRect frame = frameGeometry();
    const QRect clear = clearOf(frame, box, screen->availableGeometry());
    // clearOf shifts the frame but never resizes it, so comparing corners is enough. move() takes
    // the frame's corner, which is what clear holds.
    if (clear.topLeft() != frame.topLeft())
        move(clear.topLeft());
}

void ProblemsDialog::setVisible(bool visible) {
    // Placed before it is first shown, so that it never shows over the window's boxes: beside
    // the window when the screen has room, else along the screen's bottom edge, where it covers
    // the least of the boxes and keeps out of the way of the one it goes to (keepClearOf).
    if (visible && !m_placed && parentWidget()) {
        m_placed = true;
        const QWidget *window = parentWidget()->window();
        const QScreen *screen = window->screen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            const QRect frame = window->frameGeometry();
            // Until the window system frames the list, its frame is taken to be the window's.
            const QSize extra = frame.size() - window->size();
            // placeBeside works with outer frames, so the frame's extra is added to the least size
            // and to the list's own.
            const QSize least = QSize(420, 180) + extra;
            const std::optional<QRect> beside = placeBeside(frame, size() + extra, least, area);
            QRect place;
            if (beside) {
                place = *beside;
            } else {
                // Cut to the screen area first, so that the clamp below has its bounds in order.
                const QSize outer = (size() + extra).boundedTo(area.size());
                place = QRect(
                    QPoint(std::clamp(frame.left(), area.left(), area.right() + 1 - outer.width()),
                           area.bottom() + 1 - outer.height()),
                    outer);
            }
            // resize() takes the size without the frame and move() the corner with it, hence extra
            // is taken off here only.
            resize(place.size() - extra);
            move(place.topLeft());
        }
    }
    QDialog::setVisible(visible);
}

void ProblemsDialog::goToRow(QTreeWidgetItem *item) {
    if (!item)
        return;
    // A row whose key is zero or less has no line to go to, and picking it does nothing.
    const int key = item->data(LineColumn, KeyRole).toInt();
    if (key > 0)
        Q_EMIT goToLine(key, BoxColumn(item->data(LineColumn, BoxRole).toInt()));
}

bool ProblemsDialog::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            goToRow(m_list->currentItem());
            // Return and keypad Enter stop here even when no row is current, so neither the tree
            // nor the dialog acts on them as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora
