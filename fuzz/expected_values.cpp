/*
 * Decodes the tile's values in file order and lists either those that pass the filter or, when
 * fused, the first of each run within a row.
 */
#include "expected_values.h"

#include <algorithm>

namespace globetile::fuzz {

namespace {

// Low byte first, then reinterpreted as signed: FF FF is 65535, hence -1.
std::int16_t ValueAt(std::string_view readable, int index) {
  const auto offset = static_cast<std::size_t>(index) * 2;
  if (offset + 2 > readable.size()) return kMissingValue;
  const auto low = static_cast<unsigned char>(readable[offset]);
  const auto high = static_cast<unsigned char>(readable[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low + high * 256u));
}

// With the option on, 0 is dropped along with the negative values.
bool Kept(std::int16_t value, bool aboveSeaLevelOnly) {
  return value != kMissingValue && (value > 0 || !aboveSeaLevelOnly);
}

}  // namespace

std::vector<std::int16_t> ExpectedValues(const TileGrid& grid, std::string_view tileBytes,
                                         bool fused, bool aboveSeaLevelOnly) {
  const std::string_view readable =
      tileBytes.substr(0, std::min(tileBytes.size(), static_cast<std::size_t>(grid.byteSize)));
  std::vector<std::int16_t> values;
  for (int index = 0; index < grid.valueCount; ++index) {
    const std::int16_t value = ValueAt(readable, index);
    if (fused) {
      // A row's first value is listed even if it equals the one before: 5 5 | 5 5 in rows of two
      // gives 5, 5. Testing this first also keeps back() off an empty list.
      const bool rowStart = index % grid.columnsPerRow == 0;
      if (rowStart || value != values.back()) values.push_back(value);
    } else if (Kept(value, aboveSeaLevelOnly)) {
      values.push_back(value);
    }
  }
  return values;
}

}  // namespace globetile::fuzz
