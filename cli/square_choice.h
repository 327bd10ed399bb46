#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tile/square.h"
#include "engine/tile/tile_kind.h"

namespace globetile::cli {

// The squares from `southWest` to `northEast`, both included.
struct SquareBox {
  Square southWest;
  Square northEast;

  bool Contains(Square square) const {
    return square.longitude >= southWest.longitude && square.longitude <= northEast.longitude &&
           square.latitude >= southWest.latitude && square.latitude <= northEast.latitude;
  }
  // Whether any square of the box lies in the area from west to east and
  // south to north (whole degrees, east and north excluded).
  bool Meets(int west, int south, int east, int north) const {
    return southWest.longitude < east && northEast.longitude >= west &&
           southWest.latitude < north && northEast.latitude >= south;
  }
};

// Squares chosen by an option, named as the user wrote it for messages:
// "--squares E004N49:E006N50", "--box 5.73,49.44,6.53,50.19".
struct SquareChoice {
  SquareBox squares;
  std::string option;
};

// Reads "SW" or "SW:NE" (square names, any case); the reason on failure.
struct ParsedSquareBox {
  std::optional<SquareBox> box;
  std::string problem;
};
ParsedSquareBox ParseSquareBox(std::string_view text);

// "SW" or "SW:NE" as the user would write it, in upper case.
std::string SquareBoxText(const SquareBox& box);

// Reads "avg,min,max" in any case and order into data kinds, each once, in
// the order given; the reason on failure.
struct ParsedKindList {
  std::vector<TileKind> kinds;
  std::string problem;
};
ParsedKindList ParseKindList(std::string_view text);

}  // namespace globetile::cli
