#include "dialogs/Unit3.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace velmora {

TForm3::TForm3(QWidget *mainWindow, const Services &services)
    : OptionDialog(mainWindow, services, tr("Install and Uninstall Suport"), 293, 226) {
    setObjectName(QStringLiteral("Form3"));
    addHeader(tr("Install Support"));

    const struct {
        QRadioButton *TForm3::*button;
        const char *caption;
        QLineEdit *TForm3::*edit;
        const char *text;
        QCheckBox *TForm3::*editBox;
        void (TForm3::*pick)();
        void (TForm3::*click)();
    } rows[] = {
        {&TForm3::RB1, QT_TR_NOOP("None"), &TForm3::Edit1, "None", &TForm3::CheckBox1,
         &TForm3::RB1Click, &TForm3::CheckBox1Click},
        {&TForm3::RB2, QT_TR_NOOP("Install Only"), &TForm3::Edit2, "Install Only",
         &TForm3::CheckBox2, &TForm3::RB2Click, &TForm3::CheckBox2Click},
        {&TForm3::RB3, QT_TR_NOOP("Uninstall Only"), &TForm3::Edit3, "Uninstall Only",
         &TForm3::CheckBox3, &TForm3::RB3Click, &TForm3::CheckBox3Click},
        {&TForm3::RB4, QT_TR_NOOP("Install / Uninstall"), &TForm3::Edit4, "Install and Uninstall",
         &TForm3::CheckBox4, &TForm3::RB4Click, &TForm3::CheckBox4Click},
        {&TForm3::RB5, QT_TR_NOOP("Another"), &TForm3::Edit5, "Another", &TForm3::CheckBox5,
         &TForm3::RB5Click, &TForm3::CheckBox5Click},
    };
    int index = 0;
    for (const auto &row : rows) {
        const int number = index + 1;
        TPanel *strip = addRow(index++);
        auto *button = new QRadioButton(tr(row.caption), strip);
        button->setObjectName(QStringLiteral("RB%1").arg(number));
        button->setGeometry(8, 8, 105, 17);
        // Each button sits alone on its strip, and Tab and the arrow keys reach each one in
        // turn without picking it. A button group would keep only the picked button in the Tab
        // order and let arrow keys pick, so the click handlers keep the five exclusive.
        button->setAutoExclusive(false);
        addOption(button);
        this->*row.button = button;
        // The option texts are what goes into the form, not captions: they are not translated.
        this->*row.edit =
            addOptionEdit(strip, QStringLiteral("Edit%1").arg(number), QLatin1String(row.text));
        QCheckBox *editBox = addEditBox(strip, QStringLiteral("CheckBox%1").arg(number));
        this->*row.editBox = editBox;
        const auto pickHandler = row.pick;
        const auto click = row.click;
        connectGuarded(errors(), button, &QRadioButton::clicked, this,
                       [this, pickHandler] { (this->*pickHandler)(); });
        // The lock follows the tick however it is set, FormShow's resets included.
        connectGuarded(errors(), editBox, &QCheckBox::toggled, this,
                       [this, click] { (this->*click)(); });
    }
    for (QWidget *widget : {static_cast<QWidget *>(RB5), static_cast<QWidget *>(Edit5),
                            static_cast<QWidget *>(CheckBox5)})
        setBold(widget);

    addButtons(198);
}

void TForm3::FormShow() {
    resetEditBoxes();
}

void TForm3::OK_SBClick() {
    Q_EMIT textComposed(QString());
    const std::pair<QRadioButton *, QLineEdit *> options[] = {
        {RB1, Edit1}, {RB2, Edit2}, {RB3, Edit3}, {RB4, Edit4}, {RB5, Edit5},
    };
    for (const auto &[button, edit] : options) {
        if (button->isChecked())
            Q_EMIT textComposed(edit->text());
    }
    close();
}

void TForm3::pick(QRadioButton *picked) {
    for (QRadioButton *button : {RB1, RB2, RB3, RB4, RB5})
        button->setChecked(button == picked);
}

void TForm3::RB1Click() {
    pick(RB1);
}
void TForm3::RB2Click() {
    pick(RB2);
}
void TForm3::RB3Click() {
    pick(RB3);
}
void TForm3::RB4Click() {
    pick(RB4);
}
void TForm3::RB5Click() {
    pick(RB5);
}

void TForm3::CheckBox1Click() {
    followTick(CheckBox1, Edit1);
}
void TForm3::CheckBox2Click() {
    followTick(CheckBox2, Edit2);
}
void TForm3::CheckBox3Click() {
    followTick(CheckBox3, Edit3);
}
void TForm3::CheckBox4Click() {
    followTick(CheckBox4, Edit4);
}
void TForm3::CheckBox5Click() {
    followTick(CheckBox5, Edit5);
}

} // namespace velmora
