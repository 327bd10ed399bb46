#pragma once

#include <span>

#include "engine/colour/colour_table.h"

namespace globetile {

// Where no object lies.
inline constexpr Rgba kTransparent{0, 0, 0, 0};

// Where a painter sends the rows of pixels it has finished, from north to
// south: a PNG of its own, or its place in a merged picture.
class PixelRows {
 public:
  virtual ~PixelRows() = default;
  virtual void WriteRow(std::span<const Rgba> pixels) = 0;
};

}  // namespace globetile
