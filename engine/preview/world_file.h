#pragma once

#include <string>

namespace globetile {

// The world file (.pgw) that places a picture of `pixelsPerDegree` pixels a
// degree whose north-west corner is at `west`, `north` (degrees): pixel
// sizes, no rotation, and the centre of the north-west pixel.
std::string WorldFileText(double west, double north, int pixelsPerDegree);

}  // namespace globetile
