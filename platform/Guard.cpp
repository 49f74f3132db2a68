// SPDX-License-Identifier: MIT
#include "platform/Guard.h"

#include "platform/MessageBox.h"

#include <utility>

namespace kurvex {

std::string displayText(std::string_view message)
{
    std::string text(message);
    // Compared as unsigned, so UTF-8 bytes above 127 also count; "overflow" gains a full stop,
    // while "done." and "(x)" do not.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

void showException(std::exception_ptr e)
{
    std::string message;
    try {
        // Rethrown only to reach the message.
        std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        message = ex.what();
    } catch (...) {
    }
    showBox({"Kurvex", displayText(message), BoxIcon::Error, BoxOwner::ActiveWindow});
}

namespace detail {
int &guardDepth()
{
    // One counter and one slot, shared by every guarded() call, whatever its handler type.
    static int depth = 0;
    return depth;
}
std::exception_ptr &pendingException()
{
    static std::exception_ptr pending;
    return pending;
}
} // namespace detail

void rethrowPending()
{
    // The slot is cleared before rethrowing, so a later guard does not show the same exception
    // again.
    if (auto e = std::exchange(detail::pendingException(), nullptr))
        std::rethrow_exception(e);
}

} // namespace kurvex
