/*
 * Walks the grid row by row, decodes each value from its two bytes, and either appends an object
 * or, when fusing, lengthens the last one.
 */
#include "expected_objects.h"

#include <algorithm>

namespace globetile::fuzz {

namespace {

[[gnu::always_inline]] inline std::int16_t ValueAt(std::string_view readable, int index) {
  const auto offset = static_cast<std::size_t>(index) * 2;
  // Half a value counts as missing: with 5 bytes, index 2 starts at offset 4 and needs 6.
  if (offset + 2 > readable.size()) return kMissingValue;
  const auto low = static_cast<unsigned char>(readable[offset]);
  const auto high = static_cast<unsigned char>(readable[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low + high * 256u));
}

bool Kept(std::int16_t value, bool aboveSeaLevelOnly) {
  return value != kMissingValue && (value > 0 || !aboveSeaLevelOnly);
}

}  // namespace

void FindExpectedObjects(const GridDescription& grid, std::string_view tileBytes, bool fused,
                         bool aboveSeaLevelOnly, std::vector<ExpectedObject>& objects) {
  const std::string_view readable =
      tileBytes.substr(0, std::min(tileBytes.size(), static_cast<std::size_t>(grid.ByteSize())));
  objects.clear();
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      const std::int16_t value = ValueAt(readable, row * grid.columns + column);
      // Testing the column first stops a run at the row's end, and ensures that back() exists,
      // since fusion appends an object at each row's first column.
      if (fused && column > 0 && value == objects.back().value) {
        objects.back().endColumn = column + 1;
      } else if (fused || Kept(value, aboveSeaLevelOnly)) {
        // With fusion, missing and sea-level values form objects too.
        objects.push_back({row, column, column + 1, value});
      }
    }
  }
}

}  // namespace globetile::fuzz
