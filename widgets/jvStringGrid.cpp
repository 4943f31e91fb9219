#include "widgets/jvStringGrid.h"

#include "storage/FormFile.h"
#include "storage/TextFile.h"
#include "widgets/Look.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace velmora {

namespace {

void paintFixedCell(QPainter *painter, const QRect &rect, const QString &text) {
    if (rect.width() <= 0)
        return;
    painter->fillRect(rect, Look::silver());
    painter->setPen(Look::grey());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(Qt::black);
    painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace

// The header row: silver cells with the texts of grid row 0.
class GridTopHeader : public QHeaderView {
public:
    explicit GridTopHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override {
        paintFixedCell(painter, rect, model()->headerData(logicalIndex, Qt::Horizontal).toString());
    }
};

// The two fixed columns, side by side in each row's section.
class GridSideHeader : public QHeaderView {
public:
    explicit GridSideHeader(TjvStringGrid *grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid) {}

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override {
        int left = rect.left();
        for (int column = 0; column < TjvStringGrid::FixedColumns; ++column) {
            const int width = m_grid->columnWidth(column);
            // The model's display text: a cell with line breaks shows on one line.
            if (column < m_grid->columnCount())
                paintFixedCell(painter, QRect(left, rect.top(), width, rect.height()),
                               model()->index(logicalIndex, column).data().toString());
            left += width;
        }
    }

private:
    TjvStringGrid *m_grid;
};

TjvStringGrid::TjvStringGrid(QWidget *parent)
    : TjvStringGrid(static_cast<LineOrderModel *>(nullptr), parent) {}

namespace {

// Rows the site text leaves out are shown in grey. The current cell has a frame of its own, two
// pixels wide, that shows also while the focus is elsewhere (the style's dotted one is hard to
// see, and goes with the focus).
class LeftOutRowsDelegate : public QStyledItemDelegate {
public:
    explicit LeftOutRowsDelegate(QAbstractItemView *view)
        : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        if (index != m_view->currentIndex())
            return;
        painter->save();
        QPen pen(m_view->hasFocus() ? QColor(Qt::black) : QColor(Qt::darkGray), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(LineOrderModel::LeftOutRole).toBool())
            option->palette.setColor(QPalette::Text, Qt::gray);
    }

private:
    QAbstractItemView *m_view;
};

} // namespace

TjvStringGrid::TjvStringGrid(LineOrderModel *model, QWidget *parent)
    : QTableView(parent), m_model(model ? model : new LineOrderModel(this)) {
    setItemDelegate(new LeftOutRowsDelegate(this));
    setHorizontalHeader(new GridTopHeader(this));
    m_side = new GridSideHeader(this);
    setVerticalHeader(m_side);
    setModel(m_model);

    // Rows are all one height: with fixed sections the view needs no per-row work.
    QHeaderView *side = verticalHeader();
    side->setMinimumSectionSize(1);
    side->setDefaultSectionSize(DefaultRowHeight);
    side->setSectionResizeMode(QHeaderView::Fixed);
    side->setSectionsClickable(false);
    side->setSectionsMovable(false);
    side->setHighlightSections(false);

    QHeaderView *top = horizontalHeader();
    top->setMinimumSectionSize(0);
    top->setDefaultSectionSize(DefaultColumnWidth);
    top->setFixedHeight(DefaultRowHeight);
    top->setSectionsClickable(false);
    top->setSectionsMovable(false);
    top->setHighlightSections(false);
    top->setStretchLastSection(false);
    connect(top, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column >= FixedColumns && std::size_t(column) < m_widths.size() &&
            !horizontalHeader()->isSectionHidden(column))
            m_widths[std::size_t(column)] = width;
    });

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int row = selectedRow();
        if (row >= 1)
            Q_EMIT selectedRowChanged(row);
    });
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setShowGrid(true);
    // The rows follow the scroll thumb when it is let go, not while it is dragged.
    verticalScrollBar()->setTracking(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    // The selected row keeps its colour while the focus is in a box.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);

    m_mouseSources = {viewport(), top->viewport(), side->viewport()};
    if (auto *corner = findChild<QAbstractButton *>()) {
        corner->setStyleSheet(
            QStringLiteral("QTableCornerButton::section { background: %1; border: 0; }")
                .arg(Look::silver().name()));
        m_mouseSources.append(corner);
    }
    for (QWidget *source : std::as_const(m_mouseSources)) {
        source->setMouseTracking(true);
        source->installEventFilter(this);
    }

    m_dropLine = new QWidget(this);
    m_dropLine->setObjectName(QStringLiteral("dropLine"));
    m_dropLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dropLine->setAutoFillBackground(true);
    QPalette line = m_dropLine->palette();
    line.setColor(QPalette::Window, Qt::black);
    m_dropLine->setPalette(line);
    m_dropLine->hide();

    m_moveTo = new QLineEdit(this);
    m_moveTo->setObjectName(QStringLiteral("moveToBox"));
    m_moveTo->setPlaceholderText(tr("Move to row ... (Enter)"));
    m_moveTo->setValidator(new QIntValidator(1, 9999999, m_moveTo));
    m_moveTo->hide();
    m_moveTo->installEventFilter(this);
    connect(m_moveTo, &QLineEdit::returnPressed, this, [this] { endMoveTo(true); });

    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setObjectName(QStringLiteral("autoScrollTimer"));
    m_scrollTimer->setInterval(AutoScrollInterval);
    connect(m_scrollTimer, &QTimer::timeout, this, &TjvStringGrid::autoScroll);

    // The view follows the model whoever changes it: a reset forgets the sized and hidden
    // sections, and the header row comes and goes with the first row. (The side header, which
    // paints the fixed cells itself, repaints the sections of moved rows on its own.)
    connect(m_model, &QAbstractItemModel::modelReset, this, &TjvStringGrid::applyLayout);
    connect(m_model, &LineOrderModel::gridRowCountChanged, this,
            [this](int, int after) { followRowCount(after); });
    applyLayout();
}

TjvStringGrid::~TjvStringGrid() = default;

int TjvStringGrid::columnCount() const {
    return m_model->cells().columnCount();
}

int TjvStringGrid::rowCount() const {
    return m_model->cells().rowCount();
}

void TjvStringGrid::setColumnCount(int count) {
    m_model->setColumnCount(count);
}

void TjvStringGrid::setRowCount(int count) {
    m_model->setRowCount(count);
}

QString TjvStringGrid::cell(int column, int row) const {
    return m_model->cells().cell(column, row);
}

void TjvStringGrid::setCell(int column, int row, const QString &text) {
    m_model->setCell(column, row, text);
}


int TjvStringGrid::columnWidth(int column) const {
    if (column < 0)
        return 0;
    if (std::size_t(column) < m_widths.size())
        return m_widths[std::size_t(column)];
    return DefaultColumnWidth;
}

void TjvStringGrid::setColumnWidth(int column, int width) {
    if (column < 0)
        return;
    if (std::size_t(column) >= m_widths.size())
        m_widths.resize(std::size_t(column) + 1, DefaultColumnWidth);
    m_widths[std::size_t(column)] = std::max(0, width);
    applyLayout();
}

// Puts the stored widths back on the headers; a model reset forgets hidden and sized sections.
void TjvStringGrid::applyLayout() {
    const int columns = columnCount();
    if (m_widths.size() < std::size_t(columns))
        m_widths.resize(std::size_t(columns), DefaultColumnWidth);
    QHeaderView *top = horizontalHeader();
    for (int column = 0; column < columns; ++column) {
        if (column < FixedColumns) {
            top->setSectionHidden(column, true);
        } else {
            top->setSectionResizeMode(column, QHeaderView::Interactive);
            top->resizeSection(column, m_widths[std::size_t(column)]);
        }
    }
    verticalHeader()->setFixedWidth(columnWidth(0) + columnWidth(1));
    top->setVisible(rowCount() > 0);
    updateGeometries();
    viewport()->update();
    verticalHeader()->viewport()->update();
}

// The header row shows while the grid has rows.
void TjvStringGrid::followRowCount(int after) {
    QHeaderView *top = horizontalHeader();
    if (top->isHidden() != (after > 0))
        return;
    top->setVisible(after > 0);
    updateGeometries();
}

int TjvStringGrid::selectedRow() const {
    // Of several, the one the keys or the mouse went to last.
    const QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row()))
        return current.row() + 1;
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst();
}

QList<int> TjvStringGrid::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row() + 1;
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TjvStringGrid::setSelectedRows(const QList<int> &rows) {
    QItemSelection selection;
    for (int row : rows)
        if (row >= 1 && row < rowCount())
            selection.select(m_model->index(row - 1, 0),
                             m_model->index(row - 1, std::max(0, columnCount() - 1)));
    selectionModel()->select(selection,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!rows.isEmpty() && rows.constFirst() >= 1 && rows.constFirst() < rowCount()) {
        // The first column shown: the key and label columns are the side header's.
        const int column = columnCount() > FixedColumns ? FixedColumns : 0;
        const QModelIndex first = m_model->index(rows.constFirst() - 1, column);
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        scrollTo(first);
    }
}

void TjvStringGrid::setSelectedRow(int row) {
    if (row < 1 || row >= rowCount()) {
        clearSelection();
        return;
    }
    // Not Qt's selectRow, which widens the selection while Shift is held somewhere.
    setSelectedRows({row});
}

void TjvStringGrid::MouseToCell(int x, int y, int &col, int &row) const {
    col = -1;
    row = -1;
    if (x < 0)
        return;
    int column = -1;
    const int fixedWidth = columnWidth(0) + columnWidth(1);
    if (x < fixedWidth)
        column = x < columnWidth(0) ? 0 : 1;
    else
        column = horizontalHeader()->logicalIndexAt(x - fixedWidth);
    if (column < 0 || column >= columnCount())
        return;
    const int cellRow = rowAtY(y);
    if (cellRow < 0)
        return;
    col = column;
    row = cellRow;
}

int TjvStringGrid::headerRowHeight() const {
    return horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
}

// The grid row at a height, whatever the column; -1 above the grid or below its last row.
int TjvStringGrid::rowAtY(int y) const {
    if (y < 0 || rowCount() == 0)
        return -1;
    const int headerHeight = headerRowHeight();
    if (y < headerHeight)
        return 0;
    const int shown = verticalHeader()->logicalIndexAt(y - headerHeight);
    return shown < 0 ? -1 : shown + 1;
}

void TjvStringGrid::MoveRow(int From, int To) {
    if (m_model->moveGridRow(From, To))
        Q_EMIT OnRowMoved(From, To);
}

void TjvStringGrid::MoveRows(const QList<int> &rows, int To) {
    if (rows.isEmpty())
        return;
    const int from = *std::min_element(rows.cbegin(), rows.cend());
    if (m_model->gatherGridRows(rows, To)) {
        scrollRowIntoView(To);
        Q_EMIT OnRowMoved(from, To);
    }
}

void TjvStringGrid::askMoveTo() {
    if (selectedRows().isEmpty() || rowCount() < 3)
        return;
    const QRect area = contentsRect();
    m_moveTo->setGeometry(area.left(), area.bottom() - 22, std::min(area.width(), 220), 22);
    m_moveTo->clear();
    m_moveTo->show();
    m_moveTo->raise();
    m_moveTo->setFocus(Qt::ShortcutFocusReason);
}

// Enter moves the selected rows to the row typed (a place past the end is the last one there
// is room for); the box then goes and the grid has the focus again.
void TjvStringGrid::endMoveTo(bool move) {
    if (m_moveTo->isHidden())
        return;
    const QString typed = m_moveTo->text();
    m_moveTo->hide();
    setFocus(Qt::OtherFocusReason);
    const QList<int> rows = selectedRows();
    if (!move || typed.isEmpty() || rows.isEmpty())
        return;
    const int last = rowCount() - int(rows.size());
    MoveRows(rows, std::clamp(typed.toInt(), 1, std::max(1, last)));
}

// The file is read whole before the model changes, so a file that cannot be read leaves it as
// it was; the cells then go straight into the model's store under one model reset.
void TjvStringGrid::LoadFromFile(const QString &fileName) {
    CellStore cells;
    FormFile::read(TextFile::readFile(fileName), cells);
    m_model->setCells(std::move(cells));
}

void TjvStringGrid::SaveToFile(const QString &fileName) {
    FormFile::save(fileName, m_model->cells());
}

QPoint TjvStringGrid::toGrid(const QWidget *source, const QPoint &pos) const {
    return source->mapTo(this, pos) - contentsRect().topLeft();
}

bool TjvStringGrid::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_moveTo) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            endMoveTo(false);
            return true;
        }
        if (event->type() == QEvent::FocusOut)
            endMoveTo(false);
        return QTableView::eventFilter(watched, event);
    }
    auto *source = qobject_cast<QWidget *>(watched);
    if (source && m_mouseSources.contains(source)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return handleMouse(source, event);
        default:
            break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

// Reports every mouse event in grid coordinates and carries the row drag. The fixed columns'
// own header behaviour (selecting by section) is not wanted, so their events end here.
bool TjvStringGrid::handleMouse(QWidget *source, QEvent *event) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint point = toGrid(source, mouse->position().toPoint());
    const bool fixedColumns = source == verticalHeader()->viewport();

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (fixedColumns)
            setFocus(Qt::MouseFocusReason);
        if (mouse->button() == Qt::LeftButton) {
            int col, row;
            MouseToCell(point.x(), point.y(), col, row);
            if (col == 1 && row >= 1) {
                m_dragFrom = row;
                m_dragY = point.y();
            }
        }
        Q_EMIT OnMouseDown(mouse->button(), mouse->modifiers(), point.x(), point.y());
        // A press beside or below the cells keeps the selected row.
        const bool noCell = source == viewport() && !indexAt(mouse->position().toPoint()).isValid();
        return fixedColumns || noCell;
    }
    case QEvent::MouseMove:
        // A release we never saw (outside the program) ends the drag without a move.
        if (m_dragFrom >= 1 && !(mouse->buttons() & Qt::LeftButton))
            endDrag();
        if (m_dragFrom >= 1)
            dragTo(point.y());
        Q_EMIT OnMouseMove(mouse->buttons(), mouse->modifiers(), point.x(), point.y());
        return fixedColumns || m_dragFrom >= 1;
    case QEvent::MouseButtonRelease: {
        const bool dragging = m_dragFrom >= 1 && mouse->button() == Qt::LeftButton;
        if (dragging) {
            const int from = m_dragFrom;
            const int to = rowAtY(point.y());
            endDrag();
            // A row let go outside the grid goes nowhere, and no row is picked there.
            if (!QRect(QPoint(0, 0), contentsRect().size()).contains(point))
                return true;
            const QList<int> selected = selectedRows();
            if (to >= 1 && to != from && selected.size() > 1 && selected.contains(from)) {
                // The selected rows go together: their first to a row higher up, their last to
                // one further down, where the drop line stood.
                const int count = int(selected.size());
                const int first = to < from ? to : to - count + 1;
                MoveRows(selected, std::clamp(first, 1, rowCount() - count));
            } else if (to >= 1 && to != from) {
                MoveRow(from, to);
            }
        }
        Q_EMIT OnMouseUp(mouse->button(), mouse->modifiers(), point.x(), point.y());
        // As its press, a release beside or below the cells keeps the selected rows.
        const bool noCell = source == viewport() && !indexAt(mouse->position().toPoint()).isValid();
        return fixedColumns || dragging || noCell;
    }
    default:
        return false;
    }
}

int TjvStringGrid::dropRow() const {
    return m_dragFrom >= 1 ? m_dropRow : -1;
}

void TjvStringGrid::dragTo(int y) {
    m_dragY = y;
    if (scrollDirection(y) == 0)
        m_scrollTimer->stop();
    else if (!m_scrollTimer->isActive())
        m_scrollTimer->start();
    showDropLine(rowAtY(y));
}

void TjvStringGrid::endDrag() {
    m_dragFrom = -1;
    m_dropRow = -1;
    m_scrollTimer->stop();
    m_dropLine->hide();
}

// Up (-1) near or above the top edge of the rows, down (1) near or below the bottom edge.
int TjvStringGrid::scrollDirection(int y) const {
    const int rowsTop = headerRowHeight();
    const int rowsBottom = rowsTop + viewport()->height();
    if (y < rowsTop + AutoScrollMargin)
        return -1;
    if (y >= rowsBottom - AutoScrollMargin)
        return 1;
    return 0;
}

// Each tick scrolls one row; the rows move under a pointer held still, so the drop row is found
// again.
void TjvStringGrid::autoScroll() {
    const int direction = m_dragFrom >= 1 ? scrollDirection(m_dragY) : 0;
    if (direction == 0) {
        m_scrollTimer->stop();
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    const int step = verticalScrollMode() == ScrollPerItem ? 1 : DefaultRowHeight;
    bar->setValue(bar->value() + direction * step);
    showDropLine(rowAtY(m_dragY));
}

// A line where the dragged row would go in: above a target higher up, below one further down.
void TjvStringGrid::showDropLine(int row) {
    if (row < 1 || row == m_dragFrom) {
        m_dropRow = -1;
        m_dropLine->hide();
        return;
    }
    m_dropRow = row;
    const int top = verticalHeader()->sectionViewportPosition(row - 1);
    const int y = row > m_dragFrom ? top + verticalHeader()->sectionSize(row - 1) : top;
    const QPoint origin = viewport()->mapTo(this, QPoint(0, y));
    const QRect area = contentsRect();
    m_dropLine->setGeometry(area.left(), origin.y() - 1, area.width(), 2);
    m_dropLine->raise();
    m_dropLine->show();
}

void TjvStringGrid::keyPressEvent(QKeyEvent *event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (modifiers == Qt::AltModifier && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (selectedRows().size() > 1)
            shiftSelectedRows(key == Qt::Key_Up ? -1 : 1);
        else
            moveSelectedRowBy(key == Qt::Key_Up ? -1 : 1, event->modifiers());
        event->accept();
        return;
    }
    if (modifiers == Qt::AltModifier && (key == Qt::Key_Home || key == Qt::Key_End)) {
        const QList<int> rows = selectedRows();
        if (!rows.isEmpty() && m_dragFrom < 1)
            MoveRows(rows, key == Qt::Key_Home ? 1 : rowCount() - int(rows.size()));
        event->accept();
        return;
    }
    if (modifiers == Qt::ControlModifier && key == Qt::Key_M) {
        askMoveTo();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags TjvStringGrid::selectionCommand(const QModelIndex &index,
                                                                    const QEvent *event) const {
    if (event && event->type() == QEvent::KeyPress) {
        const Qt::KeyboardModifiers modifiers = static_cast<const QKeyEvent *>(event)->modifiers();
        if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::ShiftModifier))
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    return QTableView::selectionCommand(index, event);
}

// The centre of a row's label cell in grid coordinates, where a drag of it is pressed.
QPoint TjvStringGrid::labelCentre(int row) const {
    const int y = headerRowHeight() + verticalHeader()->sectionViewportPosition(row - 1) +
                  verticalHeader()->sectionSize(row - 1) / 2;
    return {columnWidth(0) + columnWidth(1) / 2, y};
}

// The same reports, in the same order, as a drag of the row's label by one place: the pointer
// over the row, the press there, the move onto the next row, the move itself, the release.
void TjvStringGrid::moveSelectedRowBy(int step, Qt::KeyboardModifiers modifiers) {
    const int from = selectedRow();
    const int to = from + step;
    if (m_dragFrom >= 1 || from < 1 || to < 1 || to >= rowCount() || columnWidth(1) <= 0)
        return;
    // Both rows in view, so that their points lie on them.
    scrollRowIntoView(from);
    scrollRowIntoView(to);
    const QPoint start = labelCentre(from);
    const QPoint end = labelCentre(to);
    Q_EMIT OnMouseMove(Qt::NoButton, modifiers, start.x(), start.y());
    Q_EMIT OnMouseDown(Qt::LeftButton, modifiers, start.x(), start.y());
    Q_EMIT OnMouseMove(Qt::LeftButton, modifiers, end.x(), end.y());
    MoveRow(from, to);
    Q_EMIT OnMouseUp(Qt::LeftButton, modifiers, end.x(), end.y());
    // The selection went along with the row; keep it in view for the next press.
    scrollRowIntoView(to);
}

void TjvStringGrid::shiftSelectedRows(int step) {
    const QList<int> rows = selectedRows();
    if (m_dragFrom >= 1 || !m_model->shiftGridRows(rows, step))
        return;
    scrollRowIntoView(step < 0 ? rows.constFirst() - 1 : rows.constLast() + 1);
    Q_EMIT OnRowMoved(rows.constFirst(), rows.constFirst() + step);
}

// Scrolls up or down just enough to show the whole row; the columns stay where they are.
void TjvStringGrid::scrollRowIntoView(int row) {
    if (row < 1 || row >= rowCount())
        return;
    const QHeaderView *side = verticalHeader();
    const int shown = row - 1;
    const int top = side->sectionViewportPosition(shown);
    const int bottom = top + side->sectionSize(shown);
    const int height = viewport()->height();
    if (top >= 0 && bottom <= height)
        return;
    QScrollBar *bar = verticalScrollBar();
    if (verticalScrollMode() == ScrollPerItem) {
        const int rowsInView = std::max(1, height / DefaultRowHeight);
        bar->setValue(top < 0 ? shown : shown - rowsInView + 1);
    } else {
        bar->setValue(bar->value() + (top < 0 ? top : bottom - height));
    }
}

} // namespace velmora
