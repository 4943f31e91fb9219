#pragma once

#include "dialogs/OptionDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace velmora {

// "Select Platforms": composes the Platforms line from the ticked platforms, each followed by the
// separator, and the Another text last. Lives for the whole run; closing only hides it. Its nine
// option texts, in screen order, are LINUX to Windows 3.11, Another and the separator.
class TForm2 : public OptionDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *mainWindow, const Services &services = Services());

    void FormShow() override;
    void OK_SBClick() override;
    void CheckBox1Click();
    void CheckBox3Click();
    void CheckBox10Click();
    void CheckBox11Click();
    void CheckBox12Click();
    void CheckBox13Click();
    void CheckBox14Click();
    void CheckBox15Click();
    void CheckBox16Click();

    // Platform check boxes, screen order.
    QCheckBox *L_CB, *WNT4_CB, *WNT35_CB, *W2000_CB, *W98_CB, *W95_CB, *W311_CB, *A_CB;
    // Option text boxes, screen order.
    QLineEdit *L_Edit, *WNT4_Edit, *WNT35_Edit, *W2000_Edit, *W98_Edit, *W95_Edit, *W311_Edit,
        *A_Edit, *Sep_Edit;
    // "Edit" boxes that unlock the option text boxes.
    QCheckBox *CheckBox15, *CheckBox14, *CheckBox13, *CheckBox12, *CheckBox11, *CheckBox10,
        *CheckBox1, *CheckBox3, *CheckBox16;
    QLabel *Label1;
};

} // namespace velmora
