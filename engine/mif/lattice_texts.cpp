/*
 * Fills a table with the text of each lattice step, lowest first, so that a step's slot is its
 * distance from the lowest.
 */
#include "engine/mif/lattice_texts.h"

#include "engine/mif/number_text.h"
#include "engine/seams/object_sink.h"

namespace globetile {

LatticeTexts::LatticeTexts(int lowestDegree, int highestDegree)
    : lowestStep_(lowestDegree * kShapeStepsPerDegree) {
  // Both ends are included: -90 to 90 degrees takes 180 * kShapeStepsPerDegree + 1 slots.
  for (int step = lowestStep_; step <= highestDegree * kShapeStepsPerDegree; ++step) {
    slots_.Add(NumberText(static_cast<double>(step) / kShapeStepsPerDegree));
  }
}

const LatticeTexts& LatticeTexts::Longitudes() {
  static const LatticeTexts texts(-180, 180);
  return texts;
}

const LatticeTexts& LatticeTexts::Latitudes() {
  static const LatticeTexts texts(-90, 90);
  return texts;
}

}  // namespace globetile
