/*
 * Recognises GLOBE 1.0 files by name, opens them, and resolves paths that point at one square
 * inside such a file. Names are checked before the disk is asked. The path reader and the listing
 * both build tile names with SquareTileName, so their spellings agree. The listing walks the file
 * band by band and keeps its result only if the file can be read to its end.
 */
#include "engine/globe10/square_file.h"

#include <filesystem>
#include <system_error>

#include "engine/files/file_error.h"
#include "engine/globe10/globe10_file_name.h"
#include "engine/globe10/globe10_reader.h"
#include "engine/globe10/square_cut.h"
#include "engine/tile/tile_characters.h"

namespace globetile {

namespace {

namespace fs = std::filesystem;

// GLOBE 1.0 holds cells, so its squares give the three kinds of cells.
constexpr TileKind kSquareKinds[] = {TileKind::kAverage, TileKind::kMinimum, TileKind::kMaximum};

}  // namespace

// The west and south edges belong to the area, the east and north ones do not: with longitudes 0
// to 90, square 0 lies in it and 90 does not, so areas that share an edge never both claim a
// square.
bool LiesIn(Square square, const SquareFileArea& area) {
  return square.longitude >= area.westLongitude && square.longitude < area.eastLongitude &&
         square.latitude >= area.southLatitude && square.latitude < area.northLatitude;
}

bool NamesSquareFile(std::string_view fileName) {
  return ReadGlobe10FileName(fileName).match == Globe10NameMatch::kKnown;
}

bool IsSquareFile(const std::string& path) {
  std::error_code error;
  return NamesSquareFile(fs::path(path).filename().string()) && fs::is_regular_file(path, error);
}

std::unique_ptr<SquareFileSource> OpenSquareFile(const std::string& path) {
  return std::make_unique<Globe10Reader>(
      path, ReadGlobe10FileName(fs::path(path).filename().string()).name);
}

std::optional<SquareInFile> ReadSquareInFile(const std::string& path) {
  const fs::path tile(path);
  const std::string tileName = tile.filename().string();
  if (!FollowsTilePatternStrictly(tileName)) return std::nullopt;
  const std::optional<TileName> named = ReadTileName(tileName);
  // Squares hold cells, so a name of a node kind cannot mean one of them.
  if (!named || IsNodeKind(named->kind)) return std::nullopt;
  const fs::path file = tile.parent_path();
  std::error_code error;
  // Only an existing folder is refused: for a missing path is_directory gives false, and the error
  // code keeps it from throwing.
  if (!NamesSquareFile(file.filename().string()) || fs::is_directory(file, error)) return {};
  return SquareInFile{file.string(), SquareTileName(named->square, named->kind)};
}

std::string SquareOutsideText(const SquareInFile& square) {
  return FileErrorText("Cannot use", square.filePath,
                       "the square " + SquareName(square.tile.square) + " does not lie in it");
}

SquareListing ListSquaresHoldingData(const std::string& path) {
  SquareListing listing;
  const std::unique_ptr<SquareFileSource> file = OpenSquareFile(path);
  const SquareFileArea area = file->Area();
  SquareBand band;
  // A square is named by its south edge, so the northernmost row is one below the area's north
  // edge: 50 starts the loop at 49.
  for (int latitude = area.northLatitude - 1; latitude >= area.southLatitude; --latitude) {
    if (!file->ReadBand(latitude, band)) break;
    for (int longitude = area.westLongitude; longitude < area.eastLongitude; ++longitude) {
      const Square square{longitude, latitude};
      // One cut of averages decides for all three kinds, so a square is listed with three names or
      // with none.
      if (!HoldsData(CutSquare(band, square, TileKind::kAverage).values)) continue;
      for (const TileKind kind : kSquareKinds) {
        listing.tileFileNames.push_back(SquareTileName(square, kind).fileName);
      }
    }
  }
  // A partial listing is never returned: if the file cannot be read to its end, the names gathered
  // so far are dropped and the failure stands alone.
  if (!file->ReadToEnd()) {
    listing.failure = file->Error();
    listing.tileFileNames.clear();
  }
  return listing;
}

}  // namespace globetile
