// SPDX-License-Identifier: MIT
#pragma once
// The application object's way with an exception that leaves an event handler: its
// message is shown in an error box titled "Kurvex", and the program goes on with the
// next event. Qt must never see the exception, so every handler runs inside guarded().
//
// A handler can fire another one inside itself (writing an edit's text runs that
// edit's change handler). The inner guard then only records the exception; the writer
// calls rethrowPending() right after the write, so both stop and the box shows once.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace kurvex {

// The text as the box shows it: a full stop is appended when the last character
// sorts after '.'.
std::string displayText(std::string_view message);

// Shows the exception in the error box ("Kurvex", OK, error icon, active window).
// Anything not derived from std::exception shows an empty text.
void showException(std::exception_ptr e);

namespace detail {
int &guardDepth();
std::exception_ptr &pendingException();
} // namespace detail

template <class F> void guarded(F &&handler) noexcept
{
    const bool outermost = ++detail::guardDepth() == 1;
    std::exception_ptr failure;
    try {
        handler();
    } catch (...) {
        failure = std::current_exception();
    }
    --detail::guardDepth();
    if (!outermost) {
        if (failure)
            detail::pendingException() = failure;
        return;
    }
    // A nested failure that no writer rethrew still belongs to this event, and must not
    // surface in a later one.
    std::exception_ptr pending = std::exchange(detail::pendingException(), nullptr);
    if (failure || pending)
        showException(failure ? failure : pending);
}

// Rethrows what a nested handler recorded, if anything.
void rethrowPending();

} // namespace kurvex
