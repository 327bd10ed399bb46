// Arbitrary bytes as a colour table of --palette: the reader must neither
// crash nor meet undefined behaviour, a refusal must name the file, and in a
// table it accepts each channel between two entries must lie between theirs,
// an entry's own elevation take its colour, and values beyond the ends the
// end colours.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/colour/colour_table.h"
#include "engine/colour/value_colours.h"
#include "engine/tile/tile_grid.h"
#include "fuzz_check.h"

namespace {

using globetile::ColourEntry;
using globetile::Rgba;
using globetile::fuzz::Require;

constexpr const char* kFileName = "fuzzed.txt";

// Inclusive, with the ends in either order, because a channel may fall as well as rise from one
// entry to the next: 150 lies between 200 and 100.
bool Between(std::uint8_t value, std::uint8_t a, std::uint8_t b) {
  return value >= std::min(a, b) && value <= std::max(a, b);
}

bool ColourBetween(Rgba colour, Rgba a, Rgba b) {
  return Between(colour.red, a.red, b.red) && Between(colour.green, a.green, b.green) &&
         Between(colour.blue, a.blue, b.blue) && Between(colour.alpha, a.alpha, b.alpha);
}

// As gdaldem looks a value up: the first entry at or above it and the one
// before it.
void CheckValue(const globetile::ColourTable& table, double elevation) {
  const std::vector<ColourEntry>& entries = table.Entries();
  const Rgba colour = table.ColourOf(elevation);
  if (elevation <= entries.front().elevation) {
    Require(colour == entries.front().colour, "at and below the first entry, its colour");
    return;
  }
  if (elevation > entries.back().elevation) {
    Require(colour == entries.back().colour, "above the last entry, its colour");
    return;
  }
  const auto above = std::lower_bound(
      entries.begin(), entries.end(), elevation,
      [](const ColourEntry& entry, double value) { return entry.elevation < value; });
  Require(ColourBetween(colour, (above - 1)->colour, above->colour),
          "each channel between those of the two entries around the value");
  if (above->elevation == elevation) {
    Require(colour == above->colour, "an entry's elevation takes the first of its colours");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const globetile::ColourTableReading reading = globetile::ParseColourTable(text, kFileName);
  if (!reading.table) {
    Require(reading.problem.starts_with(kFileName), "a refusal names the file");
    return 0;
  }
  const globetile::ColourTable& table = *reading.table;
  const std::vector<ColourEntry>& entries = table.Entries();
  Require(!entries.empty(), "an accepted table has entries");
  // The strict comparison lets entries of equal elevation pass; only a step down fails.
  Require(std::is_sorted(
              entries.begin(), entries.end(),
              [](const ColourEntry& a, const ColourEntry& b) { return a.elevation < b.elevation; }),
          "entries by elevation");
  for (const ColourEntry& entry : entries) {
    CheckValue(table, entry.elevation);
    CheckValue(table, entry.elevation - 0.5);
    CheckValue(table, entry.elevation + 0.5);
  }
  const globetile::ValueColours colours = globetile::ValueColours::OfTable(table);
  // The counter is an int because the last step leaves the 16-bit range: 32642 + 211 is 32853,
  // which would wrap in a std::int16_t and keep the loop going.
  for (int value = -32768; value <= 32767; value += 211) {
    const auto elevation = static_cast<std::int16_t>(value);
    CheckValue(table, elevation);
    // Left to the check after the loop, since this value's slot must hold the missing colour
    // instead of the colour of its elevation.
    if (elevation == globetile::kMissingValue) continue;
    Require(colours.ColourOf(elevation) == table.ColourOf(elevation),
            "a value's slot holds the table's colour");
  }
  Require(colours.ColourOf(globetile::kMissingValue) == table.MissingColour(),
          "missing values take the nv colour");
  return 0;
}
