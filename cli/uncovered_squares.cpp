/*
 * Turns gaps between the squares a user chose and the input files into message texts, one function
 * for GLOBE 1.0 files and one for tiles. UncoveredSquares walks the file letters for each choice,
 * cuts the choice's box to the squares of each letter not given, and words what is left.
 * MissingTiles instead looks up each square of one box among the given tiles, kind by kind.
 * Neither prints nor fails: an empty result means there is nothing to tell.
 */
#include "cli/uncovered_squares.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

namespace globetile::cli {

namespace {

constexpr char kFirstLetter = 'A';
constexpr char kLastLetter = 'P';

// The comparison is exact, so the letters in `files` must be capitals like those of the loop.
bool HoldsLetter(const std::vector<Globe10FileName>& files, char letter) {
  return std::any_of(files.begin(), files.end(),
                     [&](const Globe10FileName& file) { return file.letter == letter; });
}

// The squares that `box` and `file` share; none when they share none.
std::optional<SquareBox> Overlap(const SquareBox& box, const Globe10FileName& file) {
  // A SquareBox includes both corner squares, while a file's east and north are edges, hence the
  // -1: a file from longitude 0 to 90 holds squares 0 to 89.
  const SquareBox shared{{std::max(box.southWest.longitude, file.westLongitude),
                          std::max(box.southWest.latitude, file.southLatitude)},
                         {std::min(box.northEast.longitude, file.EastLongitude() - 1),
                          std::min(box.northEast.latitude, file.NorthLatitude() - 1)}};
  // Equal corners are one shared square, so only a strict crossing means no overlap.
  if (shared.southWest.longitude > shared.northEast.longitude ||
      shared.southWest.latitude > shared.northEast.latitude) {
    return std::nullopt;
  }
  return shared;
}

std::string FileNameOf(char letter) {
  return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))) +
         "10g";
}

std::string Text(const SquareBox& squares, char letter, bool found) {
  const bool one = squares.southWest == squares.northEast;
  return (one ? SquareName(squares.southWest) + " lies in "
              : SquareName(squares.southWest) + " to " + SquareName(squares.northEast) +
                    " lie in ") +
         FileNameOf(letter) + ", which was not " + (found ? "given" : "found");
}

}  // namespace

std::vector<std::string> UncoveredSquares(const std::vector<SquareChoice>& choices,
                                          const std::vector<Globe10FileName>& given,
                                          const std::vector<Globe10FileName>& notFound) {
  std::vector<std::string> texts;
  for (const SquareChoice& choice : choices) {
    // Letters run from north to south and west to east, as the report does.
    for (char letter = kFirstLetter; letter <= kLastLetter; ++letter) {
      if (HoldsLetter(given, letter)) continue;
      const std::string name(1, letter);
      // The bounds come from parsing a made-up name such as "C10G", so no table of them is kept
      // here.
      const Globe10FileName file = ReadGlobe10FileName(name + "10G").name;
      if (const std::optional<SquareBox> squares = Overlap(choice.squares, file)) {
        // A letter in `notFound` was named by the user, so its text ends in "found" rather than
        // "given".
        texts.push_back(choice.option + ": " +
                        Text(*squares, letter, !HoldsLetter(notFound, letter)));
      }
    }
  }
  return texts;
}

std::vector<std::string> MissingTiles(const SquareChoice& choice,
                                      const std::vector<TileName>& tiles) {
  constexpr std::size_t kNamed = 3;
  std::vector<TileKind> kinds;  // in the order they first come
  // Keyed by kind as well as square, so an .AVG tile does not stand in for a missing .MIN one.
  std::set<std::pair<TileKind, Square>> given;
  for (const TileName& tile : tiles) {
    if (std::find(kinds.begin(), kinds.end(), tile.kind) == kinds.end()) {
      kinds.push_back(tile.kind);
    }
    given.emplace(tile.kind, tile.square);
  }
  std::vector<std::string> texts;
  for (const TileKind kind : kinds) {
    std::vector<std::string> missing;
    const SquareBox& box = choice.squares;
    for (int latitude = box.northEast.latitude; latitude >= box.southWest.latitude; --latitude) {
      for (int longitude = box.southWest.longitude; longitude <= box.northEast.longitude;
           ++longitude) {
        if (given.contains({kind, {longitude, latitude}})) continue;
        missing.push_back(SquareName({longitude, latitude}) + std::string(FactsOf(kind).suffix));
      }
    }
    if (missing.empty()) continue;
    std::string names;
    for (std::size_t index = 0; index < std::min(missing.size(), kNamed); ++index) {
      names += (index == 0 ? "" : ", ") + missing[index];
    }
    // Five missing tiles give three names and " and 2 more".
    if (missing.size() > kNamed)
      names += " and " + std::to_string(missing.size() - kNamed) + " more";
    texts.push_back(choice.option + (missing.size() == 1 ? ": the tile " : ": the tiles ") + names +
                    (missing.size() == 1 ? " was" : " were") + " not given");
  }
  return texts;
}

}  // namespace globetile::cli
