/*
 * Builds the critical message box and has ProgramBox ask it, and turns a caught exception into the
 * text for a report.
 */
#include "platform/ErrorBox.h"

#include "platform/Errors.h"
#include "platform/ProgramBox.h"

namespace velmora {

QString ErrorBox::textFor(const QString &message) {
    // "Cannot open file x" gets a full stop, "Done." stays as it is, and an empty message becomes
    // a lone full stop.
    if (message.endsWith(QLatin1Char('.')))
        return message;
    return message + QLatin1Char('.');
}

Question ErrorBox::box(const QString &caption, const QString &text) {
    Question box;
    box.icon = QMessageBox::Critical;
    box.caption = caption;
    box.text = text;
    box.name = QStringLiteral("ErrorBox");
    return box;
}

void ErrorBox::show(const QString &caption, const QString &text) {
    ProgramBox::ask(box(caption, text), nullptr);
}

void showFailure(const ErrorReport &report, const std::exception_ptr &failure) {
    try {
        // Throwing it again recovers its type, so failure must hold an exception. PlatformError is
        // a std::exception and has to be caught first, or its reason would be lost.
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
