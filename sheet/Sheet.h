// SPDX-License-Identifier: MIT
#pragma once
// The calculation sheet as a PDF: one A4 page drawn with Qt's own PDF writer, offscreen,
// with the program's pictures and the lines along the beam. Needs Qt Gui and Svg only.
// Built as a shared library that kurvex-calc loads only when a sheet is asked for, so a
// calculation without one does not pay for loading Qt.
#include "sheet/SheetContent.h"

#include <stdexcept>
#include <string>

namespace kurvex {

class __attribute__((visibility("default"))) SheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The sheet as the bytes of a PDF; writing them is the caller's, so that every output
// file of a program is written by one routine. Starts an offscreen Qt application if
// there is none. Throws SheetError.
__attribute__((visibility("default"))) std::string renderSheet(const SheetContent &sheet);

} // namespace kurvex

// The same for a program that opens the library with dlopen: no exception crosses the
// boundary. Fills *pdf, or *error and returns false.
extern "C" __attribute__((visibility("default"))) bool
kurvex_render_sheet(const kurvex::SheetContent *sheet, std::string *pdf, std::string *error);
