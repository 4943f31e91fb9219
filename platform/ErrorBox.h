#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

namespace velmora {

// The standard error box: caption the application title, the message with a full stop added,
// a critical icon and an OK button. Tests switch the window off and read what would be shown.
class ErrorBox {
public:
    static void show(const QString &message);

    // The text the box shows for a message: a full stop added unless it already ends in one.
    static QString textFor(const QString &message);

    // With quiet on, the box records its text instead of opening a modal window.
    static void setQuiet(bool quiet);
    static QString lastMessage();
    static int count();
    static void reset();
};

// The one guard around every handler that can fail: a failure becomes the standard error box,
// and the program goes on. No exception ever crosses Qt's event dispatch.
void showFailure(const std::exception_ptr &failure);

template <class Handler> bool guarded(Handler &&handler) {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        showFailure(std::current_exception());
        return false;
    }
}

// Connects a signal to a handler that runs inside the guard. The handler takes the signal's
// arguments, or none.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, const Receiver *receiver,
                                       Handler handler) {
    return QObject::connect(sender, signal, receiver,
                            [handler = std::move(handler)](const auto &...arguments) {
                                guarded([&] {
                                    if constexpr (std::is_invocable_v<const Handler &,
                                                                      decltype(arguments)...>)
                                        handler(arguments...);
                                    else
                                        handler();
                                });
                            });
}

} // namespace velmora
