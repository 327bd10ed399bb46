#pragma once

#include <memory>

#include "engine/colour/value_colours.h"

namespace globetile {

// What the command line adds to the map a conversion writes; the defaults
// give the map as the windows make it.
struct MapOptions {
  // Fill and symbol colours by value; none: the five-colour cycle.
  std::shared_ptr<const ValueColours> palette;
  // With fusion, runs of missing values are not written.
  bool skipMissing = false;
  // A GLOBE 1.0 square in cells of its own 30 arc seconds at every latitude.
  bool nativeGrid = false;
  // A PNG of the pair's objects and its world file beside each pair.
  bool preview = false;
};

}  // namespace globetile
