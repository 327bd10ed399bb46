/*
 * Cuts each chosen box against the extent of every GLOBE 1.0 letter that was not given, and words
 * what remains as a message. The extent is read from a name built here, so the file itself need
 * not exist. A box reaching into several such files yields one text for each.
 */
#include "cli/uncovered_squares.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace globetile::cli {

namespace {

constexpr char kFirstLetter = 'A';
constexpr char kLastLetter = 'P';

bool HoldsLetter(const std::vector<Globe10FileName>& files, char letter) {
  return std::any_of(files.begin(), files.end(),
                     [&](const Globe10FileName& file) { return file.letter == letter; });
}

// The squares that `box` and `file` share; none when they share none.
std::optional<SquareBox> Overlap(const SquareBox& box, const Globe10FileName& file) {
  // A square goes by its south-west corner, so a file whose north edge is 90 has its last row at
  // 89; hence the 1 taken off both far edges.
  const SquareBox shared{{std::max(box.southWest.longitude, file.westLongitude),
                          std::max(box.southWest.latitude, file.southLatitude)},
                         {std::min(box.northEast.longitude, file.EastLongitude() - 1),
                          std::min(box.northEast.latitude, file.NorthLatitude() - 1)}};
  // Where the two lie apart the corners cross: longitudes 4 to 6 against a file starting at 10
  // give 10 to 6. Equal corners still hold one square.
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

std::vector<std::string> UncoveredSquares(const std::vector<SquareBox>& boxes,
                                          const std::vector<Globe10FileName>& given,
                                          const std::vector<Globe10FileName>& notFound) {
  std::vector<std::string> texts;
  for (const SquareBox& box : boxes) {
    // Letters run from north to south and west to east, as the report does.
    for (char letter = kFirstLetter; letter <= kLastLetter; ++letter) {
      // The match is exact, so a given file counts only if its letter is a capital.
      if (HoldsLetter(given, letter)) continue;
      const std::string name(1, letter);
      const Globe10FileName file = ReadGlobe10FileName(name + "10G").name;
      if (const std::optional<SquareBox> squares = Overlap(box, file)) {
        // A letter in neither list reads "was not given".
        texts.push_back("--squares " + SquareBoxText(box) + ": " +
                        Text(*squares, letter, !HoldsLetter(notFound, letter)));
      }
    }
  }
  return texts;
}

}  // namespace globetile::cli
