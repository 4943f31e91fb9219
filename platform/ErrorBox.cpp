#include "platform/ErrorBox.h"

#include "platform/Errors.h"
#include "platform/ProgramBox.h"

namespace velmora {

QString ErrorBox::textFor(const QString &message) {
    if (message.endsWith(QLatin1Char('.')))
        return message;
    return message + QLatin1Char('.');
}

void ErrorBox::show(const QString &caption, const QString &text) {
    ProgramBox::show(nullptr, QMessageBox::Critical, caption, text, QMessageBox::Ok,
                     QMessageBox::NoButton, QStringLiteral("ErrorBox"));
}

void showFailure(const ErrorReport &report, const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const PlatformError &e) {
        // The system's reason for a file, as the command line gives it.
        report(messageWithReason(e));
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown failure"));
    }
}

} // namespace velmora
