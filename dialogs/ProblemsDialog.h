#pragma once

#include "document/FormProblems.h"

#include <QDialog>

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

Q_SIGNALS:
    // The author asked for the box of a problem's line.
    void goToLine(int key, velmora::BoxColumn column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void goToRow(QTreeWidgetItem *item);
    void showDetail(const QTreeWidgetItem *item);

    QTreeWidget *m_list = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_detail = nullptr;
    bool m_placed = false;
};

} // namespace velmora
