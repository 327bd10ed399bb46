// GLOBE 1.0 input from outside: the first byte chooses what the rest is.
// - Cells of a band, cut into the square of any latitude band: the three
//   kinds must agree (minimum <= mean <= maximum, missing together), and where
//   a tile cell is one GLOBE cell, all three are that cell.
// - A gzip file, as it is or with four bytes after it that record the grid's
//   size, so that the reader either inflates it once to learn its size or
//   reads it band by band: the reader must deliver every band or fail with
//   the file's path, and never crash, read out of bounds or grow without
//   bound.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "engine/globe10/globe10_file_name.h"
#include "engine/globe10/globe10_reader.h"
#include "engine/globe10/square_cut.h"
#include "engine/tile/tile_grid.h"
#include "engine/tile/tile_kind.h"
#include "fuzz_check.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace globetile;
using fuzz::Require;

constexpr std::size_t kBandValues = std::size_t{kGlobe10RowsPerDegree} * kGlobe10Columns;

// A band of the file holding `latitude` whose square at `longitude` holds the
// input, repeated; the band is made once, since it is large.
const Globe10Band& BandFrom(std::span<const std::uint8_t> bytes, int latitude, int longitude) {
  static Globe10Band band = [] {
    Globe10Band made;
    made.values.resize(kBandValues);
    return made;
  }();
  band.southLatitude = latitude;
  const std::size_t pairs = bytes.size() / 2;
  const auto firstColumn = static_cast<std::size_t>(longitude) * kGlobe10RowsPerDegree;
  std::size_t next = 0;
  for (std::size_t row = 0; row < kGlobe10RowsPerDegree; ++row) {
    for (std::size_t column = 0; column < kGlobe10RowsPerDegree; ++column, ++next) {
      const std::size_t at = 2 * (next % pairs);
      band.values[row * kGlobe10Columns + firstColumn + column] = static_cast<std::int16_t>(
          static_cast<std::uint16_t>(bytes[at] | static_cast<unsigned>(bytes[at + 1]) << 8));
    }
  }
  return band;
}

void CheckKindsAgree(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return;
  // Latitudes that reach every latitude band, north and south.
  const int latitude = static_cast<int>(bytes[0] % 180) - 90;
  const Square square{static_cast<int>(bytes[1] % 90), latitude};
  const Globe10Band& band = BandFrom(bytes.subspan(2), latitude, square.longitude);
  const std::vector<std::int16_t> mean = CutSquare(band, square, TileKind::kAverage).values;
  const std::vector<std::int16_t> lowest = CutSquare(band, square, TileKind::kMinimum).values;
  const std::vector<std::int16_t> highest = CutSquare(band, square, TileKind::kMaximum).values;
  const GridDescription grid = DeriveTileGrid({}, SelectLatitudeBand(latitude), TileKind::kAverage);
  Require(mean.size() == static_cast<std::size_t>(grid.ValueCount()),
          "a cut square fills its grid");
  Require(lowest.size() == mean.size() && highest.size() == mean.size(), "every kind fills it");
  const bool singleCells = grid.columns == kGlobe10RowsPerDegree;
  for (std::size_t i = 0; i < mean.size(); ++i) {
    const bool missing = mean[i] == kMissingValue;
    Require(missing == (lowest[i] == kMissingValue) && missing == (highest[i] == kMissingValue),
            "a tile cell without data is missing in every kind");
    if (missing) continue;
    Require(lowest[i] <= mean[i] && mean[i] <= highest[i], "minimum <= mean <= maximum");
    if (!singleCells) continue;
    const std::size_t row = i / kGlobe10RowsPerDegree;
    const std::size_t column = i % kGlobe10RowsPerDegree;
    const std::int16_t cell =
        band.values[row * kGlobe10Columns +
                    static_cast<std::size_t>(square.longitude) * kGlobe10RowsPerDegree + column];
    Require(mean[i] == cell && lowest[i] == cell && highest[i] == cell,
            "a tile cell of one GLOBE cell is that cell");
  }
}

void CheckGzipReading(std::span<const std::uint8_t> bytes, bool endingInTheGridSize) {
  const Globe10FileName name = ReadGlobe10FileName("c10g.gz").name;
  const fs::path path = fuzz::ScratchFolder() / "c10g.gz";
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (endingInTheGridSize) {
      const auto size = static_cast<std::uint32_t>(name.ByteSize());
      for (int shift = 0; shift < 32; shift += 8) file.put(static_cast<char>(size >> shift & 0xFF));
    }
    Require(static_cast<bool>(file.flush()), "the file can be written");
  }
  Globe10Reader reader(path.string(), name);
  if (!reader.IsOpen()) {
    Require(reader.Error().find(path.string()) != std::string::npos, "a refusal names the file");
    return;
  }
  static Globe10Band band;
  for (int latitude = name.NorthLatitude() - 1; latitude >= name.southLatitude; --latitude) {
    if (reader.ReadBand(latitude, band)) {
      Require(band.values.size() == kBandValues, "a band read is whole");
      continue;
    }
    Require(reader.Error().starts_with("Cannot read " + path.string() + ": "),
            "a failure names the file");
    Require(!reader.ReadToEnd(), "a failed file stays failed");
    return;
  }
  Require(reader.ReadToEnd(), "a file read whole checks out at its end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    CheckKindsAgree(rest);
  } else {
    CheckGzipReading(rest, data[0] % 4 == 1);
  }
  return 0;
}
