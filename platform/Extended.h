// SPDX-License-Identifier: MIT
#pragma once
// Checked extended-precision arithmetic.
//
// Formulas are evaluated in long double (the 80-bit x87 format on x86-64, 64-bit
// significand) and every operation checks its result the way a trapping x87 unit
// would: a finite operation that yields a not-a-number value raises EInvalidOp, a
// finite division by zero raises EZeroDivide, and a finite operation that leaves the
// extended range raises EOverflow. An infinite operand propagates without a new fault.
// Underflow is silent. Narrowing to double (a store) is checked by toDouble().
//
// The fast path is one isfinite test per operation; the classification of a fault
// happens out of line.
#include "platform/FloatErrors.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kurvex {

// WebAssembly's binary128 has the same exponent range, so the same faults (platform/CMakeLists.txt).
static_assert((std::numeric_limits<long double>::digits == 64
#ifdef __EMSCRIPTEN__
               || std::numeric_limits<long double>::digits == 113
#endif
               ) &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the checked arithmetic needs the x87 80-bit long double");

class Ext {
public:
    constexpr Ext() = default;
    // Widening a double is exact, so it may happen implicitly in formulas.
    constexpr Ext(double v) : v_(v) {} // NOLINT(google-explicit-constructor)

    static constexpr Ext raw(long double v)
    {
        Ext e;
        e.v_ = v;
        return e;
    }
    constexpr long double value() const { return v_; }

    friend Ext operator+(Ext a, Ext b) { return check(a.v_ + b.v_, a.v_, b.v_, false); }
    friend Ext operator-(Ext a, Ext b) { return check(a.v_ - b.v_, a.v_, b.v_, false); }
    friend Ext operator*(Ext a, Ext b) { return check(a.v_ * b.v_, a.v_, b.v_, false); }
    friend Ext operator/(Ext a, Ext b) { return check(a.v_ / b.v_, a.v_, b.v_, true); }
    friend Ext operator-(Ext a) { return raw(-a.v_); }

private:
    static Ext check(long double r, long double a, long double b, bool division)
    {
        if (__builtin_expect(std::isfinite(r), 1))
            return raw(r);
        return classify(r, a, b, division);
    }
    [[gnu::cold, gnu::noinline]] static Ext classify(long double r, long double a, long double b,
                                                     bool division);

    long double v_ = 0.0L;
};

// Rounds to double as a store into a double variable does; a finite value beyond the
// double range raises EOverflow. Infinities pass unchanged, tiny values become
// denormals or zero.
inline double toDouble(Ext x)
{
    const double d = static_cast<double>(x.value());
    if (__builtin_expect(std::isinf(d), 0) && std::isfinite(x.value()))
        throw EOverflow();
    return d;
}

inline Ext floor(Ext x)
{
    return Ext::raw(std::floor(x.value()));
}

} // namespace kurvex

namespace kurvex {

// Truncates toward zero into a 32-bit integer; a magnitude of 2^31 or more is an
// invalid operation, as the x87 integer store reports it.
inline std::int32_t truncToInt32(double x)
{
    const double t = std::trunc(x);
    if (!(std::fabs(t) < 2147483648.0))
        throw EInvalidOp();
    return static_cast<std::int32_t>(t);
}

} // namespace kurvex
