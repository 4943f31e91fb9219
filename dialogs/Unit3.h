#pragma once

#include "dialogs/OptionDialog.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace velmora {

// "Install and Uninstall Suport": sets the Install Suport line to the text of the one picked
// option. Lives for the whole run; closing only hides it. Its five option texts, in screen
// order, are those of None to Another.
class TForm3 : public OptionDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget *mainWindow, const Services &services = Services());

    void FormShow() override;
    void OK_SBClick() override;
    void RB1Click();
    void RB2Click();
    void RB3Click();
    void RB4Click();
    void RB5Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBox5Click();

    QRadioButton *RB1, *RB2, *RB3, *RB4, *RB5;
    // Option text boxes, screen order.
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5;

private:
    void pick(QRadioButton *picked);
};

} // namespace velmora
