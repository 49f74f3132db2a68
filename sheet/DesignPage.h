// SPDX-License-Identifier: MIT
#pragma once
// The design's page of the calculation sheet, drawn after the beam's.
#include "sheet/SheetContent.h"

class QPainter;

namespace kurvex::sheet {

// Draws sheet.design on the painter's current page (A4, the sheet's resolution).
void drawDesignPage(QPainter &painter, const SheetContent &sheet);

} // namespace kurvex::sheet
