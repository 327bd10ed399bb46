/*
 * Turns a bare file name into the position and size of its GLOBE 1.0 tile, both taken from one
 * table of tile rows. A name is upper-cased, loses its compression suffix and has its shape
 * checked before its letter counts, so the table is indexed with A to P only. The size test walks
 * the same table and so accepts just the sizes a name can yield.
 */
#include "engine/globe10/globe10_file_name.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/tile/tile_characters.h"

namespace globetile {

namespace {

constexpr std::string_view kGzipSuffix = ".GZ";
constexpr int kTileWidthDegrees = 90;
constexpr int kTilesPerRow = 4;  // the letters of one row go from west to east

struct TileRow {
  int southLatitude;
  int rowCount;
};

// The rows of tiles from north to south: A-D, E-H, I-L, M-P.
constexpr TileRow kTileRows[] = {{50, 4800}, {0, 6000}, {-50, 6000}, {-90, 4800}};
constexpr char kLastLetter = 'P';  // four rows of four tiles

bool IsUpperCaseLetter(char c) { return c >= 'A' && c <= 'Z'; }

// "A10G", "Q10B": a letter, "10", G or B.
bool HasTheFamilyShape(std::string_view stem) {
  return stem.size() == 4 && IsUpperCaseLetter(stem[0]) && stem.substr(1, 2) == "10" &&
         (stem[3] == 'G' || stem[3] == 'B');
}

Globe10FileName NameOfLetter(char letter, bool compressed) {
  // 'G' has index 6: row 1, so south 0 with 6000 rows, and column 2, so west -180 + 2 * 90 = 0.
  const int index = letter - 'A';
  const TileRow& row = kTileRows[index / kTilesPerRow];
  Globe10FileName name;
  name.letter = letter;
  name.compressed = compressed;
  name.westLongitude = -180 + index % kTilesPerRow * kTileWidthDegrees;
  name.southLatitude = row.southLatitude;
  name.rowCount = row.rowCount;
  return name;
}

}  // namespace

std::uint64_t Globe10FileName::ByteSize() const {
  // Two bytes a value: 10800 * 6000 * 2 = 129600000.
  return std::uint64_t{kGlobe10Columns} * static_cast<std::uint64_t>(rowCount) * 2;
}

bool IsGlobe10GridSize(std::uint64_t byteCount) {
  return std::any_of(std::begin(kTileRows), std::end(kTileRows), [&](const TileRow& row) {
    return Globe10FileName{.rowCount = row.rowCount}.ByteSize() == byteCount;
  });
}

Globe10NameReading ReadGlobe10FileName(std::string_view fileName) {
  const std::string upper = UpperCaseAscii(fileName);
  // A view into `upper`, which has to outlive it.
  std::string_view stem = upper;
  const bool compressed = stem.ends_with(kGzipSuffix);
  if (compressed) stem.remove_suffix(kGzipSuffix.size());
  if (!HasTheFamilyShape(stem)) return {};
  if (stem[0] > kLastLetter) return {Globe10NameMatch::kUnknownLetter, {}};
  return {Globe10NameMatch::kKnown, NameOfLetter(stem[0], compressed)};
}

}  // namespace globetile
