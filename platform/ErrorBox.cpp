#include "platform/ErrorBox.h"

#include "platform/Application.h"
#include "platform/Errors.h"

#include <QMessageBox>

namespace velmora {

namespace {
bool g_quiet = false;
QString g_last;
int g_count = 0;
} // namespace

QString ErrorBox::textFor(const QString &message) {
    if (message.endsWith(QLatin1Char('.')))
        return message;
    return message + QLatin1Char('.');
}

void ErrorBox::show(const QString &message) {
    g_last = textFor(message);
    ++g_count;
    if (g_quiet)
        return;
    QMessageBox box(QMessageBox::Critical, Application::title(), g_last, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void ErrorBox::setQuiet(bool quiet) {
    g_quiet = quiet;
}
QString ErrorBox::lastMessage() {
    return g_last;
}
int ErrorBox::count() {
    return g_count;
}

void ErrorBox::reset() {
    g_last.clear();
    g_count = 0;
}

void showFailure(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const PlatformError &e) {
        ErrorBox::show(e.message());
    } catch (const std::exception &e) {
        ErrorBox::show(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ErrorBox::show(QStringLiteral("Unknown failure"));
    }
}

} // namespace velmora
