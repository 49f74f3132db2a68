// SPDX-License-Identifier: MIT
#pragma once
// The system colours the window is drawn in, in one place.
#include <QColor>

namespace kurvex::colors {

inline const QColor clBtnFace{0xF0, 0xF0, 0xF0};        // window and group background
inline const QColor clWindow{0xFF, 0xFF, 0xFF};         // an input in use
inline const QColor clWindowText{0x00, 0x00, 0x00};     // default text
inline const QColor clInactiveBorder{0xD4, 0xD0, 0xC8}; // an input not in use, result fields
inline const QColor clRed{0xFF, 0x00, 0x00};            // section properties
inline const QColor clBlack{0x00, 0x00, 0x00};
inline const QColor clGrayText{0x80, 0x80, 0x80}; // text of a disabled input
inline const QColor editFrame{0x8A, 0x8A, 0x8A};  // the thin flat frame of the edits

} // namespace kurvex::colors
