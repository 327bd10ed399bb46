#pragma once

#include <cstdint>

namespace globetile {

// Fill colour (red * 65536 + green * 256 + blue) of an elevation: five colours
// in 200-metre steps, repeating every 1000 metres; one cycle for elevations at
// or below sea level, one for those above it.
std::int32_t CellColour(std::int16_t value);

}  // namespace globetile
