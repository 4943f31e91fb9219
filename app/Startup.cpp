#include "app/Startup.h"

#include "app/Unit1.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "platform/Application.h"

#include <QLineEdit>

namespace velmora {

int runProgram(int argc, char **argv) {
    Application app(argc, argv);
    Application::setTitle(QStringLiteral("Velmora by Zorvel Group"));
    // The program ends when the main window has closed, whatever dialogs are shown.
    app.setQuitOnLastWindowClosed(false);

    T_Form1 form1;
    TForm2 form2(form1.lineEdit(FieldCatalogue::PlatformsKey, BoxColumn::Text), &form1);
    form1.setDialogs(&form2, nullptr);
    // The install-support dialog comes last: its creation loads the texts of both dialogs.
    TForm3 form3(form1.lineEdit(FieldCatalogue::InstallSupportKey, BoxColumn::Text),
                 [&form1] { form1.LoadDialogTexts(); }, &form1);
    form1.setDialogs(&form2, &form3);

    QObject::connect(&form1, &T_Form1::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form1.show();
    return app.exec();
}

} // namespace velmora
