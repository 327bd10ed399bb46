#pragma once

#include <string>

#include "engine/pass/conversion_settings.h"
#include "engine/tile/tile_name.h"

namespace globetile {

// The tile name rules (engine/tile/tile_name.h) as the windows' record takes
// them: stores the name always, then the longitude and latitude of each field
// that passed, and the kind only when all passed. Returns true when the name
// was accepted.
bool ParseTileFileName(const std::string& fileName, ConversionSettings& settings);

// The square an accepted name was read as, in the strict form ("E000N45");
// E180 and N90, which the rules accept, are written the same way.
std::string SquareNameOf(const ConversionSettings& settings);

}  // namespace globetile
