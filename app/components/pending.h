#pragma once

// A value that arrives later, awaited by one coroutine: the result of a page,
// a dialog or a bottom sheet. Whoever resolves it (a button, a destroyed
// widget) finishes its own work before the waiter resumes, because the waiter
// resumes from the event loop rather than inside `resolve`.

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>

template <typename T>
class Pending {
public:
    // Only the first value counts; later ones are ignored, so a widget that is
    // destroyed after it delivered its result does not overwrite it.
    void resolve(T value) const
    {
        if (_state->value)
            return;
        _state->value = std::move(value);
        if (const std::coroutine_handle<> waiter = std::exchange(_state->waiter, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); },
                                      Qt::QueuedConnection);
    }

    bool resolved() const { return _state->value.has_value(); }

    auto operator co_await() const
    {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->value.has_value(); }
            void await_suspend(std::coroutine_handle<> waiter) noexcept { state->waiter = waiter; }
            T await_resume() { return *state->value; }
        };
        return Awaiter{_state};
    }

private:
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};
