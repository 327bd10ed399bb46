#pragma once

#include <cstdint>

namespace globetile {

// Fill colours (red * 65536 + green * 256 + blue) of elevations: five colours
// in 200-metre steps, repeating every 1000 metres; one cycle for elevations at
// or below sea level, one for those above it.
inline constexpr int kColourCount = 10;

// Which colour `value` takes, 0 ... kColourCount - 1: the step of 200
// metres within its 1000, counted on from 5 above sea level. Inline: every
// object needs it.
inline int ColourIndex(std::int16_t value) {
  // Widened first: the magnitude of -32768 does not fit in 16 bits.
  const int wide = value;
  const int step = ((wide > 0 ? wide : -wide) % 1000) / 200;
  return wide > 0 ? kColourCount / 2 + step : step;
}

std::int32_t ColourOfIndex(int index);

// ColourOfIndex(ColourIndex(value)).
std::int32_t CellColour(std::int16_t value);

}  // namespace globetile
