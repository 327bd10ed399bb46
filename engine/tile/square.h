#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace globetile {

// A one-degree square of the earth, named by its south-west corner like a
// one-degree tile: E006N45 is the square from 6 to 7 degrees east and 45 to 46
// degrees north.
struct Square {
  int longitude = 0;  // west edge, -180 ... 179
  int latitude = 0;   // south edge, -90 ... 89

  friend auto operator<=>(const Square&, const Square&) = default;
};

// "E006N45", "W180S90", "E000N00": upper case, three and two digits. Any
// whole degrees are written so, E180 and N90 too, which the tile name rules
// accept though no square has that corner.
std::string SquareName(Square square);

// Reads a square name in any case; nothing for a malformed name or a corner
// outside the earth.
std::optional<Square> ParseSquareName(std::string_view name);

}  // namespace globetile
