#pragma once

#include "app/employee/service_entry/service_catalog.h"

// Glyphs of the service entry form that the toolkit's list does not hold
// (code points of the Material Icons font).
namespace quorvel::app::entry_glyphs {

inline constexpr char32_t router = 0xe328;
inline constexpr char32_t wifi = 0xe63e;
inline constexpr char32_t tv = 0xe333;
inline constexpr char32_t phone = 0xe0cd;
inline constexpr char32_t construction = 0xea3c;
inline constexpr char32_t lan = 0xeb2f;
inline constexpr char32_t cable = 0xefe6;
inline constexpr char32_t editNote = 0xe745;
inline constexpr char32_t confirmationNumber = 0xe638;
inline constexpr char32_t tag = 0xe9ef;

// The picture of a catalogue item.
char32_t catalogGlyph(CatalogIcon icon);

} // namespace quorvel::app::entry_glyphs
