#include "engine/mif/cell_colour.h"

#include <array>

namespace globetile {

namespace {

// 0xRRGGBB. At or below sea level, pale cyan to navy from the shore down;
// then above it, pale yellow through orange to brown from the shore up.
constexpr std::array<std::int32_t, kColourCount> kColours = {0xA0FFFF, 0x00FFFF, 0x00D0D0, 0x0000D0,
                                                             0x000080, 0xFFFF70, 0xFFFF40, 0xFFBF40,
                                                             0xFF4000, 0xA05000};

}  // namespace

std::int32_t ColourOfIndex(int index) { return kColours[static_cast<std::size_t>(index)]; }

std::int32_t CellColour(std::int16_t value) { return ColourOfIndex(ColourIndex(value)); }

}  // namespace globetile
