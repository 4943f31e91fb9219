/*
 * Builds the form's rows from a table and, on OK, joins the texts of the ticked platforms into one
 * line that goes out through textComposed. The constructor stores each row's widgets in the form's
 * fields through member pointers and ties the row's edit box to a click handler, which hands that
 * box and its text field to followTick. Platform ticks are not watched at all: OK_SBClick reads
 * them, together with the texts and the separator, at the moment it runs.
 */
#include "dialogs/Unit2.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace velmora {

namespace {

// Changes a copy of the palette and sets it back, because the widget takes no notice of the copy
// until then. The role must be the one the widget draws its text with: WindowText for a label or
// check box, Text for a line edit.
void paintRed(QWidget *widget, QPalette::ColorRole role) {
    QPalette palette = widget->palette();
    // Only the usable look turns red; a locked box greys its text like the others.
    palette.setColor(QPalette::Active, role, Qt::red);
    palette.setColor(QPalette::Inactive, role, Qt::red);
    widget->setPalette(palette);
}

} // namespace

// The widget pointers have no initial values in the class, so the table has to name each box and
// text field before the code after the loop, or a handler, uses them.
TForm2::TForm2(QWidget *mainWindow, const Services &services)
    : OptionDialog(mainWindow, services, tr("Select Platforms"), 295, 370) {
    setObjectName(QStringLiteral("Form2"));
    addHeader(tr("Select Platforms"));

    // One entry per row, from top to bottom. QT_TR_NOOP only marks a caption for translation; tr()
    // looks it up in the loop. The last entry has null box fields because the separator has
    // nothing to tick, and the loop tests for that.
    const struct {
        QCheckBox *TForm2::*box;
        const char *boxName;
        const char *caption;
        QLineEdit *TForm2::*edit;
        const char *editName;
        const char *text;
        QCheckBox *TForm2::*editBox;
        const char *editBoxName;
        void (TForm2::*click)();
    } rows[] = {
        {&TForm2::L_CB, "L_CB", QT_TR_NOOP("LINUX"), &TForm2::L_Edit, "L_Edit", "LINUX",
         &TForm2::CheckBox15, "CheckBox15", &TForm2::CheckBox15Click},
        {&TForm2::WNT4_CB, "WNT4_CB", QT_TR_NOOP("Windows NT 4"), &TForm2::WNT4_Edit, "WNT4_Edit",
         "Windows NT 4", &TForm2::CheckBox14, "CheckBox14", &TForm2::CheckBox14Click},
        {&TForm2::WNT35_CB, "WNT35_CB", QT_TR_NOOP("Windows NT 3.5"), &TForm2::WNT35_Edit,
         "WNT35_Edit", "Windows NT 3.5", &TForm2::CheckBox13, "CheckBox13",
         &TForm2::CheckBox13Click},
        {&TForm2::W2000_CB, "W2000_CB", QT_TR_NOOP("Windows 2000"), &TForm2::W2000_Edit,
         "W2000_Edit", "Windows 2000", &TForm2::CheckBox12, "CheckBox12", &TForm2::CheckBox12Click},
        {&TForm2::W98_CB, "W98_CB", QT_TR_NOOP("Windows 98"), &TForm2::W98_Edit, "W98_Edit",
         "Windows 98", &TForm2::CheckBox11, "CheckBox11", &TForm2::CheckBox11Click},
        {&TForm2::W95_CB, "W95_CB", QT_TR_NOOP("Windows 95"), &TForm2::W95_Edit, "W95_Edit",
         "Windows 95", &TForm2::CheckBox10, "CheckBox10", &TForm2::CheckBox10Click},
        {&TForm2::W311_CB, "W311_CB", QT_TR_NOOP("Windows 3.11"), &TForm2::W311_Edit, "W311_Edit",
         "Windows 3.11", &TForm2::CheckBox1, "CheckBox1", &TForm2::CheckBox1Click},
        {&TForm2::A_CB, "A_CB", QT_TR_NOOP("Another :"), &TForm2::A_Edit, "A_Edit", "Another",
         &TForm2::CheckBox3, "CheckBox3", &TForm2::CheckBox3Click},
        {nullptr, nullptr, nullptr, &TForm2::Sep_Edit, "Sep_Edit", "; ", &TForm2::CheckBox16,
         "CheckBox16", &TForm2::CheckBox16Click},
    };
    int index = 0;
    for (const auto &row : rows) {
        TPanel *strip = addRow(index++);
        if (row.box)
            this->*row.box = addOptionBox(strip, QLatin1String(row.boxName), tr(row.caption));
        // The option texts are what goes into the form, not captions: they are not translated.
        this->*row.edit =
            addOptionEdit(strip, QLatin1String(row.editName), QLatin1String(row.text));
        QCheckBox *editBox = addEditBox(strip, QLatin1String(row.editBoxName));
        this->*row.editBox = editBox;
        // Copied so that the lambda holds the pointer by value; the table is local to the
        // constructor and is gone when the box is toggled.
        const auto click = row.click;
        // The lock follows the tick however it is set, FormShow's resets included.
        connectGuarded(errors(), editBox, &QCheckBox::toggled, this,
                       [this, click] { (this->*click)(); });
    }

    for (QWidget *widget : {static_cast<QWidget *>(A_CB), static_cast<QWidget *>(A_Edit),
                            static_cast<QWidget *>(CheckBox3)})
        setBold(widget);

    // Shares the parent of Sep_Edit, so its coordinates count from there and it stands where the
    // other rows have their platform box.
    Label1 = new QLabel(tr("Separator :"), Sep_Edit->parentWidget());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 71, 16);
    QFont labelFont = font();
    labelFont.setPixelSize(13);
    labelFont.setBold(true);
    Label1->setFont(labelFont);
    paintRed(Label1, QPalette::WindowText);
    setBold(Sep_Edit);
    paintRed(Sep_Edit, QPalette::Text);
    setBold(CheckBox16);
    paintRed(CheckBox16, QPalette::WindowText);

    addButtons(340);
}

// Qt emits toggled only when a tick really changes, so a box that is already in its reset state
// does not run its click handler here.
void TForm2::FormShow() {
    resetEditBoxes();
}

// With Windows 95, LINUX and Another ticked and the starting texts, the line grows from empty to
// "Windows 95; ", then "Windows 95; LINUX; ", then "Windows 95; LINUX; Another". Without Another
// it keeps the separator at its end.
void TForm2::OK_SBClick() {
    // The line is written piece by piece, so its change handling sees every step.
    QString text;
    // Sent before any tick is looked at, so an OK with nothing ticked still gives an empty line.
    Q_EMIT textComposed(text);
    // This order decides the order in the line and differs from the screen: Windows 3.11 comes
    // first and LINUX, the top row, last. A new platform row needs an entry here as well as in the
    // constructor's table.
    const std::pair<QCheckBox *, QLineEdit *> platforms[] = {
        {W311_CB, W311_Edit},   {W95_CB, W95_Edit},   {W98_CB, W98_Edit}, {W2000_CB, W2000_Edit},
        {WNT35_CB, WNT35_Edit}, {WNT4_CB, WNT4_Edit}, {L_CB, L_Edit},
    };
    for (const auto &[box, edit] : platforms) {
        if (box->isChecked()) {
            text += edit->text() + Sep_Edit->text();
            Q_EMIT textComposed(text);
        }
    }
    if (A_CB->isChecked()) {
        text += A_Edit->text();
        Q_EMIT textComposed(text);
    }
    close();
}

// The box numbers do not follow the rows, so the pairs in these handlers must agree with the
// constructor's table: CheckBox1 belongs to Windows 3.11, CheckBox15 to LINUX.
void TForm2::CheckBox1Click() {
    followTick(CheckBox1, W311_Edit);
}
void TForm2::CheckBox3Click() {
    followTick(CheckBox3, A_Edit);
}
void TForm2::CheckBox10Click() {
    followTick(CheckBox10, W95_Edit);
}
void TForm2::CheckBox11Click() {
    followTick(CheckBox11, W98_Edit);
}
void TForm2::CheckBox12Click() {
    followTick(CheckBox12, W2000_Edit);
}
void TForm2::CheckBox13Click() {
    followTick(CheckBox13, WNT35_Edit);
}
void TForm2::CheckBox14Click() {
    followTick(CheckBox14, WNT4_Edit);
}
void TForm2::CheckBox15Click() {
    followTick(CheckBox15, L_Edit);
}
void TForm2::CheckBox16Click() {
    followTick(CheckBox16, Sep_Edit);
}

} // namespace velmora
