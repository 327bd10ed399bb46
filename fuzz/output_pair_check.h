#pragma once

#include <string>
#include <vector>

#include "engine/pass/conversion_settings.h"
#include "expected_objects.h"

namespace globetile::fuzz {

// Aborts unless the .mif/.mid pair is well formed and says what the tile
// holds: CR LF on every line, the seven header lines, then only RECT/PEN/BRUSH
// blocks (cells) or POINT/SYMBOL blocks (nodes), one per expected object, in
// its place: numbers of the format's grammar that are the reference texts of
// the object's own edges or node position, the style of its value, and one
// .mid line per block with that value.
void CheckOutputPair(const std::string& mif, const std::string& mid,
                     const ConversionSettings& settings,
                     const std::vector<ExpectedObject>& expectedObjects);

}  // namespace globetile::fuzz
