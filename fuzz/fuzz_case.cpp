#include "fuzz_case.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/pass/settings_record.h"
#include "engine/tile/tile_grid.h"
#include "engine/tile/tile_kind.h"
#include "fuzz_check.h"
#include "selection/tile_name_rules.h"

namespace globetile::fuzz {

namespace {

// As the name rules store them: the fuzzers check the engine against their
// own reading of the kinds, not against its table.
constexpr std::array<std::string_view, 4> kKinds = {"AVG", "MIN", "MAX", ".SW"};

enum class FileLength { kAsGiven, kExact, kLonger, kOneByteShort };

struct Choices {
  std::string_view kind;
  bool fuse;
  bool aboveSeaLevelOnly;
  bool lowerCase;
  bool westAndSouthForZero;
  FileLength length;
  int latitude;
  int longitude;
};

// South edges grouped by band, so that each band is picked as often as the
// others although band 1 holds most latitudes.
const std::vector<std::vector<int>>& LatitudesByBand() {
  static const std::vector<std::vector<int>> bands = [] {
    std::vector<std::vector<int>> byBand(5);
    for (int latitude = -90; latitude <= 90; ++latitude) {
      byBand[static_cast<std::size_t>(SelectLatitudeBand(latitude) - 1)].push_back(latitude);
    }
    return byBand;
  }();
  return bands;
}

unsigned TwoByteChoice(const std::uint8_t* bytes) { return bytes[0] + 256u * bytes[1]; }

int DecodeLatitude(unsigned choice) {
  const std::vector<int>& band = LatitudesByBand()[choice % 5];
  return band[choice / 5 % band.size()];
}

Choices DecodeChoices(const std::uint8_t* data) {
  const unsigned flags = data[0];
  return {.kind = kKinds[flags & 3u],
          .fuse = (flags & 4u) != 0,
          .aboveSeaLevelOnly = (flags & 8u) != 0,
          .lowerCase = (flags & 16u) != 0,
          .westAndSouthForZero = (flags & 32u) != 0,
          .length = static_cast<FileLength>(flags >> 6),
          .latitude = DecodeLatitude(TwoByteChoice(data + 1)),
          .longitude = static_cast<int>(TwoByteChoice(data + 3) % 361) - 180};
}

char HemisphereLetter(int degrees, bool negativeForZero, char positive, char negative) {
  return degrees < 0 || (degrees == 0 && negativeForZero) ? negative : positive;
}

std::string TileFileName(const Choices& choices) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%c%03d%c%02d",
                HemisphereLetter(choices.longitude, choices.westAndSouthForZero, 'E', 'W'),
                std::abs(choices.longitude),
                HemisphereLetter(choices.latitude, choices.westAndSouthForZero, 'N', 'S'),
                std::abs(choices.latitude));
  std::string name(prefix);
  if (choices.kind.front() != '.') name += '.';
  name += choices.kind;
  if (choices.lowerCase) {
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return name;
}

// `pattern` repeated to `length` bytes (zeros when it is empty), doubled
// copy by copy rather than byte by byte.
std::string Repeated(std::string_view pattern, std::size_t length) {
  if (pattern.empty()) return std::string(length, '\0');
  std::string bytes(pattern.substr(0, length));
  while (bytes.size() < length)
    bytes.append(bytes, 0, std::min(bytes.size(), length - bytes.size()));
  return bytes;
}

// The bytes past the grid differ from those within it, so that reading any of
// them would change the output.
std::string WithTrailer(std::string grid, std::size_t extra) {
  const std::size_t gridSize = grid.size();
  for (std::size_t i = 0; i < extra; ++i) {
    grid += static_cast<char>(~grid[gridSize == 0 ? 0 : i % gridSize]);
  }
  return grid;
}

std::string TileBytes(std::string_view rest, FileLength length, std::int64_t byteSize) {
  const auto size = static_cast<std::size_t>(byteSize);
  switch (length) {
    case FileLength::kAsGiven:
      return std::string(rest);
    case FileLength::kExact:
      return Repeated(rest, size);
    case FileLength::kLonger:
      return WithTrailer(Repeated(rest, size), 2 + rest.size() % 64);
    case FileLength::kOneByteShort:
      return Repeated(rest, size - 1);
  }
  return {};
}

}  // namespace

FuzzCase DecodeFuzzCase(const std::uint8_t* data, std::size_t size) {
  const Choices choices = DecodeChoices(data);
  FuzzCase fuzzCase;
  Require(ParseTileFileName(TileFileName(choices), fuzzCase.settings),
          "a well-formed tile name is accepted");
  fuzzCase.settings.fuseEqualCells = choices.fuse ? 1 : 0;
  fuzzCase.settings.aboveSeaLevelOnly = choices.aboveSeaLevelOnly ? 1 : 0;
  fuzzCase.grid = TileGridOf(fuzzCase.settings);
  const std::string_view rest(reinterpret_cast<const char*>(data) + kChoiceBytes,
                              size - kChoiceBytes);
  fuzzCase.tileBytes = TileBytes(rest, choices.length, fuzzCase.grid.ByteSize());
  return fuzzCase;
}

}  // namespace globetile::fuzz
