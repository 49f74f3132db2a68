// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace kurvex {

// 10 raised to n, as the C library's power function gives it, including its range
// report: a result above the double range shows "pow: OVERFLOW error" in a box titled
// with the program's file name and returns +infinity; one below the range returns 0
// without a word.
double Power10(std::int32_t n);

} // namespace kurvex
