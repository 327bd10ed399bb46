/*
 * Checks the texts of --squares and --kind and turns them into a box of squares and a list of
 * kinds. Both parsers stop at the first bad part and return a text for the user, so a caller must
 * look at the problem before it uses the value.
 */
#include "cli/square_choice.h"

#include <algorithm>

namespace globetile::cli {

namespace {

// The parts are views into `text`, which must outlive them. An empty text gives one empty part,
// and "a,,b" split at commas gives three.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    // At the last part `end` is npos, and substr() cuts the oversized length to what is left.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

ParsedSquareBox ParseSquareBox(std::string_view text) {
  const std::vector<std::string_view> corners = Split(text, ':');
  if (corners.size() > 2)
    return {std::nullopt, "--squares wants SW or SW:NE, not " + std::string(text)};
  std::vector<Square> squares;
  for (std::string_view corner : corners) {
    const std::optional<Square> square = ParseSquareName(corner);
    if (!square) {
      return {std::nullopt, "--squares: " + std::string(corner) +
                                " is not a square name such as E006N45 (W180 to E179, S90 to N89)"};
    }
    squares.push_back(*square);
  }
  // A single name is both front and back, so the box is that one square.
  const SquareBox box{squares.front(), squares.back()};
  // Equal sides pass. A box cannot cross the 180th meridian: longitudes 179 to -180 are refused.
  if (box.southWest.longitude > box.northEast.longitude ||
      box.southWest.latitude > box.northEast.latitude) {
    return {std::nullopt, "--squares " + std::string(text) +
                              ": the first square must be the south-west corner of the box"};
  }
  return {box, {}};
}

std::string SquareBoxText(const SquareBox& box) {
  if (box.southWest == box.northEast) return SquareName(box.southWest);
  return SquareName(box.southWest) + ":" + SquareName(box.northEast);
}

ParsedKindList ParseKindList(std::string_view text) {
  ParsedKindList result;
  for (std::string_view part : Split(text, ',')) {
    // ".sw", as the windows' record writes the discrete kind, is refused alike.
    const std::optional<TileKind> kind = KindOfWord(part.starts_with('.') ? part.substr(1) : part);
    if (kind && IsNodeKind(*kind)) {
      result.problem =
          "--kind sw: GLOBE 1.0 holds no discrete values at the cell corners, and they cannot be "
          "derived from its cells; choose avg, min or max";
      return result;
    }
    if (!kind || part.starts_with('.')) {
      result.problem =
          "--kind wants avg, min or max, separated by commas, not " + std::string(part);
      return result;
    }
    // Repeats are dropped and the first order is kept: "max,avg,max" gives max, then avg.
    if (std::find(result.kinds.begin(), result.kinds.end(), *kind) == result.kinds.end()) {
      result.kinds.push_back(*kind);
    }
  }
  return result;
}

}  // namespace globetile::cli
