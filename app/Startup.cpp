#include "app/Startup.h"

#include "platform/Application.h"

#include <QWidget>

namespace velmora {

int runProgram(int argc, char **argv) {
    Application app(argc, argv);
    Application::setTitle(QStringLiteral("Velmora by Zorvel Group"));
    QWidget w;
    w.show();
    return app.exec();
}

} // namespace velmora
