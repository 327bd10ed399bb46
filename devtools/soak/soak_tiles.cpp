// globetile-soak-tiles FOLDER COUNT
// Writes COUNT tile files into FOLDER for a soak run of globetile-convert and
// prints one line per file, in the order the tool is to be given them:
//   converted|short|rejected TAB file name TAB .mif name TAB .mid name
// Most tiles lie in the narrow high-latitude bands, so the output stays small;
// every 50th name breaks the name rules and every 50th file is cut short.
// Every tile name is different in its first seven characters and kind, so no
// two tiles write the same pair.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/little_endian.h"
#include "engine/mif/output_names.h"
#include "engine/tile/tile_grid.h"
#include "engine/tile/tile_name.h"

namespace {

namespace fs = std::filesystem;

// South edges: bands 4 and 5 on both sides, and one of each lower band.
std::vector<int> SoakLatitudes() {
  std::vector<int> latitudes = {45, -60, 72};
  for (int latitude = 75; latitude <= 90; ++latitude) latitudes.push_back(latitude);
  for (int latitude = -90; latitude <= -76; ++latitude) latitudes.push_back(latitude);
  return latitudes;
}

constexpr std::array<const char*, 4> kSuffixes = {".AVG", ".MIN", ".MAX", ".SW"};

char Hemisphere(int degrees, char positive, char negative) {
  return degrees < 0 ? negative : positive;
}

// The index-th distinct tile: kind fastest, then latitude, then longitude.
std::string GoodName(int index, const std::vector<int>& latitudes) {
  const int kinds = static_cast<int>(kSuffixes.size());
  const int latitudeCount = static_cast<int>(latitudes.size());
  const int latitude = latitudes[static_cast<std::size_t>(index / kinds % latitudeCount)];
  const int longitude = index / (kinds * latitudeCount) - 180;
  char name[24];
  std::snprintf(name, sizeof name, "%c%03d%c%02d%s", Hemisphere(longitude, 'E', 'W'),
                longitude < 0 ? -longitude : longitude, Hemisphere(latitude, 'N', 'S'),
                latitude < 0 ? -latitude : latitude,
                kSuffixes[static_cast<std::size_t>(index % kinds)]);
  std::string text(name);
  if (index % 7 == 3) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// Names that fail the rules in different places, made distinct by `index`.
std::string BadName(int index) {
  char name[24];
  switch (index % 4) {
    case 0:
      std::snprintf(name, sizeof name, "X%03dN10.AVG", index % 1000);
      break;
    case 1:
      std::snprintf(name, sizeof name, "E%03dN91.AVG", index % 1000);
      break;
    case 2:
      std::snprintf(name, sizeof name, "E1%02dN10.TXT", index % 100);
      break;
    default:
      std::snprintf(name, sizeof name, "E2%02dN10.MIN", index % 100);
      break;
  }
  return name;
}

// Mostly sea and missing data, with land in short runs, as polar tiles are.
std::string TileBytes(const globetile::GridDescription& grid, int index, bool cutShort) {
  std::minstd_rand random(static_cast<std::minstd_rand::result_type>(index + 1));
  std::vector<std::int16_t> values;
  values.reserve(static_cast<std::size_t>(grid.ValueCount()));
  std::int16_t value = 0;
  for (int i = 0; i < grid.ValueCount(); ++i) {
    if (random() % 4 == 0) {
      const auto draw = random() % 10;
      value = draw < 4   ? globetile::kMissingValue
              : draw < 8 ? static_cast<std::int16_t>(-static_cast<int>(random() % 500))
                         : static_cast<std::int16_t>(1 + random() % 4000);
    }
    values.push_back(value);
  }
  std::string bytes = globetile::LittleEndianBytes(values);
  if (cutShort) bytes.resize(bytes.size() / 2 + static_cast<std::size_t>(index % 2));
  return bytes;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: globetile-soak-tiles FOLDER COUNT\n";
    return 2;
  }
  const fs::path folder = argv[1];
  const int count = std::stoi(argv[2]);
  const std::vector<int> latitudes = SoakLatitudes();
  int goodIndex = 0;
  for (int index = 0; index < count; ++index) {
    const bool rejected = index % 50 == 7;
    const bool cutShort = index % 50 == 13;
    const std::string name = rejected ? BadName(index) : GoodName(goodIndex++, latitudes);
    // A rejected name is given the grid of what its fields said, if anything.
    const globetile::TileNameFields fields = globetile::ReadTileNameFields(name);
    const bool accepted = fields.kind.has_value();
    const globetile::GridDescription grid =
        globetile::DeriveTileGrid({}, globetile::SelectLatitudeBand(fields.latitude.value_or(0)),
                                  fields.kind.value_or(globetile::TileKind::kAverage));
    if (accepted == rejected || !WriteFile(folder / name, TileBytes(grid, index, cutShort))) {
      std::cerr << (folder / name).string() << ": cannot be written as intended\n";
      return 1;
    }
    const globetile::OutputNames outputs = globetile::DeriveOutputNames(name);
    std::cout << (rejected   ? "rejected"
                  : cutShort ? "short"
                             : "converted")
              << '\t' << name << '\t' << outputs.mifFileName << '\t' << outputs.midFileName << '\n';
  }
  return std::cout.flush() ? 0 : 1;
}
