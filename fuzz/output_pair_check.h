#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/pass/conversion_settings.h"

namespace globetile::fuzz {

// Aborts unless the .mif/.mid pair is well formed and says what the tile
// holds: CR LF on every line, the seven header lines, then only RECT/PEN/BRUSH
// blocks (cells) or POINT/SYMBOL blocks (nodes) whose coordinates are the
// texts of the tile's own edges or node positions, each coloured for its value, and one .mid line
// per block with `expectedValues`.
void CheckOutputPair(const std::string& mif, const std::string& mid,
                     const ConversionSettings& settings,
                     const std::vector<std::int16_t>& expectedValues);

}  // namespace globetile::fuzz
