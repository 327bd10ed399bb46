#pragma once

#include <cstddef>

#include "engine/seams/object_sink.h"

namespace globetile {

// Twice the area a ring encloses, in square steps of the lattice: positive
// where it turns anticlockwise (an outer ring), negative for a hole.
inline long long TwiceSignedArea(const ShapeRing& ring) {
  long long sum = 0;
  for (std::size_t index = 0; index < ring.size(); ++index) {
    const ShapePoint from = ring[index];
    const ShapePoint to = ring[(index + 1) % ring.size()];
    sum += static_cast<long long>(from.x) * to.y - static_cast<long long>(to.x) * from.y;
  }
  return sum;
}

}  // namespace globetile
