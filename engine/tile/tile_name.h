#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/tile/square.h"
#include "engine/tile/tile_grid.h"
#include "engine/tile/tile_kind.h"

namespace globetile {

// A tile as its file name identifies it: the square whose south-west corner
// the name gives, the kind of its values, and the name itself.
struct TileName {
  Square square;  // E180 and N90 too, which the rules accept
  TileKind kind;
  std::string fileName;
};

// The grid of the tile: its latitude band and kind decide it.
TileGrid GridOf(const TileName& tile);

// The name of a tile's outputs without their extension: the tile's first
// seven characters and a lower-case letter for its kind (e120n45.max gives
// e120n45h). Characters, not bytes: a name in UTF-8 gives one in UTF-8.
std::string OutputStem(const std::string& tileFileName);

// The tile that cutting `square` in `kind` gives, named as the cut names it
// ("E006N45.AVG").
TileName SquareTileName(Square square, TileKind kind);

// How far a name passed the tile name rules ("XnnnYmm.AAA"), which test, in
// this order, the longitude's letter and digits, the latitude's letter and
// digits, and the kind in the last three characters; the first that fails
// ends the reading, and leaves it and those after it empty.
struct TileNameFields {
  std::optional<int> longitude;  // whole degrees, east positive
  std::optional<int> latitude;   // whole degrees, north positive
  std::optional<TileKind> kind;
};
TileNameFields ReadTileNameFields(std::string_view fileName);

// The tile that `fileName` names under those rules; nothing when any test
// fails.
std::optional<TileName> ReadTileName(std::string_view fileName);

// True when `fileName` has the pattern's one strict form: a letter, three
// digits, a letter, two digits, then ".AVG", ".MIN", ".MAX" or ".SW", letters
// in any case, naming a square of the earth: E000 to E179 or W001 to W180,
// N00 to N89 or S01 to S90. The rules above accept these and more, as the
// windows always have; a name they accept only leniently may not mean the
// square it is read as ("E 12N45.AVG" is read as E000N45).
bool FollowsTilePatternStrictly(std::string_view fileName);

// True when `fileName` looks like a tile's name, whatever its letters and
// numbers say: a letter, digits, a letter, digits, then ".AVG", ".MIN", ".MAX"
// or ".SW", letters in any case. E200N10.AVG and X006N45.MIN have the shape,
// though the rules above refuse them.
bool HasTileNameShape(std::string_view fileName);

// The value of the number with which `text` begins (an optional sign, digits
// and at most one decimal point), or 0 when it begins with none.
double LeadingNumber(std::string_view text);

}  // namespace globetile
