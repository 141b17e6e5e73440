#pragma once

#include <QList>

#include <coroutine>
#include <utility>

namespace vuv::test {

// Coroutines a test double holds until it lets them go. Waiting on one of the
// double's own signals would not do: QCoro resumes such a wait through a
// queued call, which is dropped when the double is destroyed, and the waiting
// frame then never ends. Parked ones are resumed directly, so a double can end
// them from its destructor.
class ParkedCoroutines
{
public:
    struct Park
    {
        ParkedCoroutines *owner;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { owner->m_handles.append(h); }
        void await_resume() const noexcept {}
    };

    Park park() { return Park{this}; }
    bool isEmpty() const { return m_handles.isEmpty(); }
    void resumeAll()
    {
        const QList<std::coroutine_handle<>> handles = std::exchange(m_handles, {});
        for (std::coroutine_handle<> h : handles)
            h.resume();
    }

private:
    QList<std::coroutine_handle<>> m_handles;
};

} // namespace vuv::test
