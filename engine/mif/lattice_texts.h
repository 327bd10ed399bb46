#pragma once

#include <cstdint>

#include "engine/mif/text_slots.h"

namespace globetile {

// The text of every step of the lattice of shapes (kShapeStepsPerDegree a
// degree) in longitude or in latitude, formed once for the process and read
// by every writer from then on: a writer of each square's shapes would
// otherwise form its own table, 2 MB, twice a square.
class LatticeTexts {
 public:
  static const LatticeTexts& Longitudes();  // -180 ... 180 degrees
  static const LatticeTexts& Latitudes();   // -90 ... 90

  // As TextSlots::CopyTo, the text of lattice step `step` counted from 0
  // degrees.
  char* CopyTo(char* out, std::int32_t step) const {
    return slots_.CopyTo(out, static_cast<std::size_t>(step - lowestStep_));
  }

  static constexpr std::size_t kRoom = 32;

 private:
  LatticeTexts(int lowestDegree, int highestDegree);

  std::int32_t lowestStep_;
  TextSlots<kRoom> slots_;
};

}  // namespace globetile
