// SPDX-License-Identifier: MIT
#include "platform/Extended.h"

namespace kurvex {

// Reached only for a result that is not finite.
Ext Ext::classify(long double r, long double a, long double b, bool division)
{
    // A NaN operand propagates; finite operands giving NaN are invalid.
    if (std::isnan(r)) {
        if (std::isnan(a) || std::isnan(b))
            return raw(r);
        throw EInvalidOp(); // 0/0, inf*0, inf-inf
    }
    if (std::isinf(a) || std::isinf(b))
        return raw(r);
    // Otherwise finite operands overflowed.
    if (division && b == 0.0L)
        throw EZeroDivide();
    throw EOverflow();
}

} // namespace kurvex
