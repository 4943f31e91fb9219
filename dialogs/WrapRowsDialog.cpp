/*
 * Lets the user edit a pattern and checks it at every change. Typing and setRequest() both lead to
 * update(), which parses the pattern and from the result sets the OK button, the note and the
 * example together. wrapRows() then reads the widgets directly.
 */
#include "dialogs/WrapRowsDialog.h"

#include "dialogs/DialogLook.h"
#include "model/LayoutSample.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {

WrapRowsDialog::WrapRowsDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("WrapRowsDialog"));
    setWindowTitle(tr("Wrap Rows"));
    m_pattern = new QLineEdit(this);
    m_pattern->setObjectName(QStringLiteral("Pattern"));
    m_pattern->setPlaceholderText(QStringLiteral("<b>{label}</b> {value}<br>"));
    // Has no caption yet, because the text depends on the row count that setRequest() receives.
    m_selected = new QRadioButton(this);
    m_selected->setObjectName(QStringLiteral("SelectedRows"));
    m_all = new QRadioButton(tr("&All rows"), this);
    m_all->setObjectName(QStringLiteral("AllRows"));
    m_example = new QLabel(this);
    m_example->setObjectName(QStringLiteral("Example"));
    // Patterns may hold tags such as <b>; plain text shows them as typed instead of rendering
    // them.
    m_example->setTextFormat(Qt::PlainText);
    auto *hint = new QLabel(tr("{label}: the row's label; {value}: where the fact goes, the rest "
                               "is the after text."),
                            this);
    hint->setWordWrap(true);
    m_note = DialogLook::addNote(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *form = new QFormLayout;
    form->addRow(DialogLook::captionFor(tr("&Pattern:"), m_pattern), m_pattern);
    form->addRow(QString(), hint);
    form->addRow(tr("Rows:"), m_selected);
    form->addRow(QString(), m_all);
    form->addRow(tr("Example:"), m_example);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_note);
    layout->addWidget(m_buttons);
    DialogLook::apply(*this);

    connect(m_pattern, &QLineEdit::textChanged, this, &WrapRowsDialog::update);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Puts the dialog in a valid state before a caller's request arrives: no selected rows, so All
    // rows is picked, and the default pattern.
    setRequest({});
}

void WrapRowsDialog::setRequest(const WrapRowsRequest &request) {
    m_label = request.label.isEmpty() ? tr("Program Name") : request.label;
    // One row gives "The selected row", three give "The 3 selected rows".
    m_selected->setText(request.selectedRows == 1
                            ? tr("The &selected row")
                            : tr("The %1 &selected rows").arg(request.selectedRows));
    // With no selected rows the choice is disabled and All rows is picked instead. The two buttons
    // share a parent, so checking one unchecks the other.
    m_selected->setEnabled(request.selectedRows > 0);
    (request.selectedRows > 0 ? m_selected : m_all)->setChecked(true);
    m_pattern->setText(request.pattern.isEmpty() ? QStringLiteral("{label}: {value}")
                                                 : request.pattern);
    m_pattern->selectAll();
    // Needed although setText() can trigger the check: textChanged is not emitted when the pattern
    // stays the same, and the example would keep the old label.
    update();
}

WrapRows WrapRowsDialog::wrapRows() const {
    return {m_pattern->text(), m_all->isChecked()};
}

// Hides QWidget::update(), so a plain update() in this class runs the check and does not ask for a
// repaint.
void WrapRowsDialog::update() {
    QString error;
    const std::optional<LayoutSample::Wrap> wrap =
        LayoutSample::Wrap::parse(m_pattern->text(), &error);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(wrap.has_value());
    DialogLook::setNote(m_note, wrap ? QString() : error);
    m_example->setText(wrap ? wrap->beforeFor(m_label) + tr("[fact]") + wrap->afterFor(m_label)
                            : QString());
}

} // namespace velmora
