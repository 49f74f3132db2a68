// SPDX-License-Identifier: MIT
#pragma once
// The calculation sheet as a PDF: one A4 page drawn with Qt's own PDF writer, offscreen,
// with the program's pictures and the lines along the beam. Needs Qt Gui and Svg only.
#include "cli/SheetContent.h"

#include <stdexcept>
#include <string>

namespace kurvex::cli {

// A sheet that could not be written; nothing is left at the path.
class SheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the sheet to `path` through a temporary file in the same folder, renamed at
// the end. Starts an offscreen Qt application if there is none.
void writeSheet(const SheetContent &sheet, const std::string &path);

} // namespace kurvex::cli
