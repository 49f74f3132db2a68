// SPDX-License-Identifier: MIT
#pragma once
// The parts of the old platform that need Qt: real message boxes and the user's
// regional decimal separator.
#include <optional>

namespace kurvex {

// Installs the presenter that shows every box as a modal QMessageBox.
void installQtMessageBoxes();

// The first character of the user's decimal symbol, read afresh at every call; "." when
// the system gives none or one outside ASCII.
char userDecimalSeparator();

// Replaces the system's decimal symbol while it lives (tests, never the program).
class ScopedDecimalSeparator {
public:
    explicit ScopedDecimalSeparator(char separator);
    ~ScopedDecimalSeparator();
    ScopedDecimalSeparator(const ScopedDecimalSeparator &) = delete;
    ScopedDecimalSeparator &operator=(const ScopedDecimalSeparator &) = delete;

private:
    std::optional<char> previous_;
};

} // namespace kurvex
