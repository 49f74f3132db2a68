// SPDX-License-Identifier: MIT
#pragma once
// The session's own idea of what the window does with a text, written from the
// documented rules only: which input texts are taken, what they convert to, and what
// a number written into a result field may look like. Nothing here calls the program.
#include <optional>
#include <string>
#include <string_view>

namespace kurvex::session {

// Taken only when greater than "0" comparing unsigned bytes.
bool textTaken(std::string_view bytes);

struct Conversion {
    enum class Kind {
        Ignored,    // not taken: nothing happens
        Stored,     // the nearest double is stored
        NotANumber, // conversion error with the text
        Overflow,   // a number within the extended range but beyond the double range
    };
    Kind kind = Kind::Ignored;
    double value = 0;
};

// The whole path of one input text: acceptance, syntax with the given separator and
// the range of the result.
Conversion convertInput(std::string_view bytes, char separator);

// A text in the general number format (15 significant digits at most, fixed notation
// from 1e-4 to below 1e15, else d[.ddd]E[-]n) with the given separator.
bool matchesGeneralFormat(std::string_view text, char separator);

// The value of a text that matchesGeneralFormat accepts.
std::optional<double> shownValue(std::string_view text, char separator);

// The message of the conversion error as the error box shows it.
std::string notANumberMessage(std::string_view bytes);

} // namespace kurvex::session
