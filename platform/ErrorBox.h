#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace velmora {

// The standard error box: the caption given (the program's title), the message with a full stop
// added, a critical icon and an OK button.
struct Question;

class ErrorBox {
public:
    static void show(const QString &caption, const QString &text);
    // The box show() asks: the text under the caption, a critical icon, an OK button.
    static Question box(const QString &caption, const QString &text);

    // The text the box shows for a message: a full stop added unless it already ends in one.
    static QString textFor(const QString &message);
};

// Where a window's failures go: the error box of the window's services (platform/Services.h).
using ErrorReport = std::function<void(const QString &message)>;

// The one guard around every handler that can fail: a failure becomes the standard error box,
// and the program goes on. No exception ever crosses Qt's event dispatch.
void showFailure(const ErrorReport &report, const std::exception_ptr &failure);

template <class Handler> bool guarded(const ErrorReport &report, Handler &&handler) {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        showFailure(report, std::current_exception());
        return false;
    }
}

// A handler run inside the guard. It takes as many of the signal's arguments as the handler
// does: Qt counts them by asking which calls are possible, and only those the handler accepts are.
template <class Handler> struct GuardedHandler {
    ErrorReport report;
    Handler handler;

    template <class... Arguments,
              std::enable_if_t<std::is_invocable_v<const Handler &, const Arguments &...>, int> = 0>
    void operator()(const Arguments &...arguments) const {
        guarded(report, [&] { handler(arguments...); });
    }
};

// Connects a signal to a handler that runs inside the guard. The handler takes the signal's
// arguments, the first of them, or none.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectGuarded(ErrorReport report, const Sender *sender, Signal signal,
                                       const Receiver *receiver, Handler handler) {
    return QObject::connect(sender, signal, receiver,
                            GuardedHandler<Handler>{std::move(report), std::move(handler)});
}

} // namespace velmora
