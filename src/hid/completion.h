#pragma once

// moc cannot parse the standard coroutine header, and needs nothing from this one.
#ifndef Q_MOC_RUN

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

// A value that arrives later, through a plain callback, and that one coroutine awaits. Waiting readers,
// queue entries and writes complete through it; the callback side never needs to know about coroutines.
// Completing twice keeps the first value.
template <typename T> class Completion {
public:
    Completion() : m_state(std::make_shared<State>()) {}

    void complete(T value) const {
        if (m_state->value)
            return;
        m_state->value.emplace(std::move(value));
        if (auto waiter = std::exchange(m_state->waiter, nullptr))
            waiter.resume();
    }

    bool isComplete() const { return m_state->value.has_value(); }

    auto operator co_await() const noexcept {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->value.has_value(); }
            void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
            T await_resume() { return std::move(*state->value); }
        };
        return Awaiter{m_state};
    }

private:
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state;
};

#endif
