#include "dialogs/ProblemsDialog.h"

#include "widgets/Look.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

enum Column { LineColumn, FoundByColumn, ProblemColumn, MendColumn };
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
    m_list->setUniformRowHeights(false);
    m_list->setWordWrap(true);
    m_list->setAlternatingRowColors(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels(
        {tr("Line"), tr("Found by"), tr("What is wrong"), tr("How to mend it")});
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(LineColumn, 190);
    m_list->setColumnWidth(FoundByColumn, 80);
    m_list->setColumnWidth(ProblemColumn, 300);
    m_list->setStatusTip(tr("Enter or a double-click goes to the line"));
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { goToRow(item); });

    // The current row whole: the list's columns are too narrow for long mends.
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("ProblemDetail"));
    m_detail->setWordWrap(true);
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_detail->setMinimumHeight(3 * m_detail->fontMetrics().lineSpacing());
    m_detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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

void ProblemsDialog::setProblems(const QList<FormProblem> &problems) {
    const QTreeWidgetItem *current = m_list->currentItem();
    const QStringList was =
        current ? QStringList{current->text(LineColumn), current->text(FoundByColumn),
                              current->text(ProblemColumn)}
                : QStringList();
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

void ProblemsDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Shown first below the window, where it hides none of the boxes, when the screen has room.
    if (m_placed || !parentWidget())
        return;
    m_placed = true;
    const QWidget *window = parentWidget()->window();
    const QRect frame = window->frameGeometry();
    const QPoint below(frame.left(), frame.bottom() + 1);
    const QScreen *screen = window->screen();
    if (screen && screen->availableGeometry().contains(QRect(below, frameGeometry().size())))
        move(below);
}

void ProblemsDialog::goToRow(QTreeWidgetItem *item) {
    if (!item)
        return;
    const int key = item->data(LineColumn, KeyRole).toInt();
    if (key > 0)
        Q_EMIT goToLine(key, BoxColumn(item->data(LineColumn, BoxRole).toInt()));
}

bool ProblemsDialog::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            goToRow(m_list->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora
