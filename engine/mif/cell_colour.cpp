#include "mif/cell_colour.h"

#include <array>

namespace globetile {

namespace {

constexpr std::array<std::int32_t, 5> kAtOrBelowSeaLevel = {10551295, 65535, 53456, 208, 128};
constexpr std::array<std::int32_t, 5> kAboveSeaLevel = {16777072, 16777024, 16760640, 16728064,
                                                        10506240};

}  // namespace

std::int32_t CellColour(std::int16_t value) {
  // Widened first: the magnitude of -32768 does not fit in 16 bits.
  const std::int32_t wide = value;
  const std::int32_t magnitude = wide > 0 ? wide : -wide;
  const auto step = static_cast<std::size_t>((magnitude % 1000) / 200);
  return wide > 0 ? kAboveSeaLevel[step] : kAtOrBelowSeaLevel[step];
}

}  // namespace globetile
