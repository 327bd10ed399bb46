#pragma once

#include <string>
#include <string_view>

#include "engine/pass/conversion_settings.h"

namespace globetile {

// Tests a tile file name against the pattern "XnnnYmm.AAA" and stores what it
// reads into `settings` as it goes: the name always, then the longitude and
// latitude of each field that passed, and the kind only when all passed.
// Returns true when the name was accepted.
bool ParseTileFileName(const std::string& fileName, ConversionSettings& settings);

// True when `fileName` has the pattern's one strict form: a letter, three
// digits, a letter, two digits, then ".AVG", ".MIN", ".MAX" or ".SW", letters
// in any case, naming a square of the earth: E000 to E179 or W001 to W180,
// N00 to N89 or S01 to S90. The rules above accept these and more, by design;
// a name they accept only leniently may not mean the square it is read as
// ("E 12N45.AVG" is read as E000N45).
bool FollowsTilePatternStrictly(std::string_view fileName);

// True when `fileName` looks like a tile's name, whatever its letters and
// numbers say: a letter, digits, a letter, digits, then ".AVG", ".MIN", ".MAX"
// or ".SW", letters in any case. E200N10.AVG and X006N45.MIN have the shape,
// though the rules above refuse them.
bool HasTileNameShape(std::string_view fileName);

// The square an accepted name was read as, in the strict form ("E000N45");
// E180 and N90, which the rules accept, are written the same way.
std::string SquareNameOf(const ConversionSettings& settings);

// The value of the number with which `text` begins (an optional sign, digits
// and at most one decimal point), or 0 when it begins with none.
double LeadingNumber(std::string_view text);

}  // namespace globetile
