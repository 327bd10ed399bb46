#include "engine/globe10/square_file.h"

#include <filesystem>
#include <system_error>

#include "engine/common/file_error.h"
#include "engine/common/text_case.h"
#include "engine/globe10/globe10_file_name.h"
#include "engine/globe10/globe10_reader.h"
#include "engine/globe10/square_cut.h"

namespace globetile {

namespace {

namespace fs = std::filesystem;

// GLOBE 1.0 holds cells, so its squares give the three kinds of cells.
constexpr DataKind kSquareKinds[] = {kAverageKind, kMinimumKind, kMaximumKind};

constexpr std::size_t kSquareNameLength = 7;  // "E006N45"

std::optional<std::string> SquareKindOf(std::string_view suffix) {
  const std::string upper = UpperCaseAscii(suffix);
  for (const DataKind kind : kSquareKinds) {
    if (upper == kind) return upper;
  }
  return std::nullopt;
}

}  // namespace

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
  if (tileName.size() <= kSquareNameLength + 1 || tileName[kSquareNameLength] != '.') return {};
  const std::optional<Square> square =
      ParseSquareName(std::string_view(tileName).substr(0, kSquareNameLength));
  const std::optional<std::string> kind = SquareKindOf(tileName.substr(kSquareNameLength + 1));
  if (!square || !kind) return std::nullopt;
  const fs::path file = tile.parent_path();
  std::error_code error;
  if (!NamesSquareFile(file.filename().string()) || fs::is_directory(file, error)) return {};
  return SquareInFile{file.string(), *square, *kind, SquareName(*square) + "." + *kind};
}

std::string SquareOutsideText(const SquareInFile& square) {
  return FileErrorText("Cannot use", square.filePath,
                       "the square " + SquareName(square.square) + " does not lie in it");
}

SquareListing ListSquaresHoldingData(const std::string& path) {
  SquareListing listing;
  const std::unique_ptr<SquareFileSource> file = OpenSquareFile(path);
  const SquareFileArea area = file->Area();
  SquareBand band;
  for (int latitude = area.northLatitude - 1; latitude >= area.southLatitude; --latitude) {
    if (!file->ReadBand(latitude, band)) break;
    for (int longitude = area.westLongitude; longitude < area.eastLongitude; ++longitude) {
      const Square square{longitude, latitude};
      if (!HoldsData(CutSquare(band, square, kAverageKind))) continue;
      for (const DataKind kind : kSquareKinds) {
        listing.tileFileNames.push_back(SquareName(square) + "." + std::string(kind));
      }
    }
  }
  if (!file->ReadToEnd()) {
    listing.failure = file->Error();
    listing.tileFileNames.clear();
  }
  return listing;
}

}  // namespace globetile
