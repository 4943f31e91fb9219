#include "platform/ProgramBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

#include <utility>

namespace velmora {

namespace {

const QString kLeadingOn = QStringLiteral("LeadingOn");

} // namespace

int ProgramBox::widthForCaption(const QString &caption) {
    // Window managers draw titles in a bold face of about the application's size.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // A title bar button is about as wide as the bar is high: the line and a margin above and
    // below. The icon and three buttons, and a margin at each end.
    const int button = metrics.height() + 8;
    constexpr int ButtonsAndIcon = 4;
    return metrics.horizontalAdvance(caption) + ButtonsAndIcon * button + 2 * metrics.height();
}

void ProgramBox::fitCaption(QMessageBox &box) {
    // The box fixes its own size from its layout's least width whenever it lays itself out, so a
    // row as wide as the caption needs goes into that layout.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = widthForCaption(box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QString ProgramBox::captionFor(const QString &command) {
    return QCoreApplication::translate("velmora::ProgramBox", "%1 – Velmora").arg(command);
}

QMessageBox::StandardButton ProgramBox::escapeAnswer(const Question &question) {
    if (question.escapeButton != QMessageBox::NoButton)
        return question.escapeButton;
    const int buttons = int(question.buttons);
    // A single flag: the box's only button.
    if (buttons != 0 && (buttons & (buttons - 1)) == 0)
        return QMessageBox::StandardButton(buttons);
    return QMessageBox::NoButton;
}

Question ProgramBox::yesNo(const QString &caption, const QString &text, const QString &name) {
    Question question;
    question.caption = caption;
    question.text = text;
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    question.defaultButton = QMessageBox::No;
    question.escapeButton = QMessageBox::No;
    question.name = name;
    return question;
}

std::unique_ptr<QMessageBox> ProgramBox::questionBox(const Question &question, QWidget *parent) {
    auto box = std::make_unique<QMessageBox>(question.icon, question.caption, question.text,
                                             question.buttons, parent);
    if (!question.name.isEmpty())
        box->setObjectName(question.name);
    if (question.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(question.defaultButton);
    if (question.escapeButton != QMessageBox::NoButton)
        box->setEscapeButton(question.escapeButton);
    // Save and Discard answer to Alt+S and Alt+D, as Yes and No do to Alt+Y and Alt+N.
    const std::pair<QMessageBox::StandardButton, const char *> keyed[] = {
        {QMessageBox::Save, QT_TRANSLATE_NOOP("velmora::ProgramBox", "&Save")},
        {QMessageBox::Discard, QT_TRANSLATE_NOOP("velmora::ProgramBox", "&Discard")},
    };
    for (const auto &[button, label] : keyed) {
        if (QAbstractButton *b = box->button(button))
            b->setText(QCoreApplication::translate("velmora::ProgramBox", label));
    }
    fitCaption(*box);
    return box;
}

std::unique_ptr<QMessageBox> ProgramBox::reportBox(const Report &report, QWidget *parent) {
    const bool leadsOn = !report.leadingOn.isEmpty();
    const QMessageBox::StandardButton plain = leadsOn ? QMessageBox::Close : QMessageBox::Ok;
    auto box =
        std::make_unique<QMessageBox>(report.icon, report.caption, report.text, plain, parent);
    if (!report.name.isEmpty())
        box->setObjectName(report.name);
    if (leadsOn) {
        QPushButton *button = box->addButton(report.leadingOn, QMessageBox::ActionRole);
        button->setObjectName(kLeadingOn);
    }
    box->setDefaultButton(plain);
    box->setEscapeButton(plain);
    fitCaption(*box);
    return box;
}

QAbstractButton *ProgramBox::leadingOnButton(const QMessageBox &box) {
    return box.findChild<QPushButton *>(kLeadingOn);
}

QMessageBox::StandardButton ProgramBox::ask(const Question &question, QWidget *parent) {
    const std::unique_ptr<QMessageBox> box = questionBox(question, parent);
    return QMessageBox::StandardButton(box->exec());
}

bool ProgramBox::ledOn(const QMessageBox &box) {
    QAbstractButton *leadingOn = leadingOnButton(box);
    return leadingOn && box.clickedButton() == leadingOn;
}

bool ProgramBox::showReport(const Report &report, QWidget *parent) {
    const std::unique_ptr<QMessageBox> box = reportBox(report, parent);
    box->exec();
    return ledOn(*box);
}

} // namespace velmora
