#include "engine/mif/cell_colour.h"

#include <array>

namespace globetile {

namespace {

// At or below sea level, then above it.
constexpr std::array<std::int32_t, kColourCount> kColours = {
    10551295, 65535, 53456, 208, 128, 16777072, 16777024, 16760640, 16728064, 10506240};

}  // namespace

std::int32_t ColourOfIndex(int index) { return kColours[static_cast<std::size_t>(index)]; }

std::int32_t CellColour(std::int16_t value) { return ColourOfIndex(ColourIndex(value)); }

}  // namespace globetile
