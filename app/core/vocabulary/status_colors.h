#pragma once

#include <QtGlobal>

namespace quorvel::app {

// Status colours as 0xAARRGGBB, so this layer needs no QtGui; screens turn
// them into a QColor with QColor::fromRgba().
inline constexpr quint32 StatusGreen = 0xFF4CAF50;
inline constexpr quint32 StatusRed = 0xFFF44336;
inline constexpr quint32 StatusOrange = 0xFFFF9800;
inline constexpr quint32 StatusGrey = 0xFF9E9E9E;

} // namespace quorvel::app
