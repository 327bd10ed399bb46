#pragma once

#include <string>
#include <string_view>

#include "pass/conversion_settings.h"

namespace globetile {

// Tests a tile file name against the pattern "XnnnYmm.AAA" and stores what it
// reads into `settings` as it goes: the name always, then the longitude and
// latitude of each field that passed, and the kind only when all passed.
// Returns true when the name was accepted.
bool ParseTileFileName(const std::string& fileName, ConversionSettings& settings);

// The value of the number with which `text` begins (an optional sign, digits
// and at most one decimal point), or 0 when it begins with none.
double LeadingNumber(std::string_view text);

}  // namespace globetile
