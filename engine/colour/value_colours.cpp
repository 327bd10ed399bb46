/*
 * Asks for the colour of each 16-bit value once and gives equal colours one shared slot, numbered
 * in order of first appearance, so later lookups only index two vectors.
 */
#include "engine/colour/value_colours.h"

#include <unordered_map>

#include "engine/tile/tile_grid.h"

namespace globetile {

namespace {

constexpr std::size_t kValueCount = 65536;

}  // namespace

ValueColours::ValueColours(const std::function<Rgba(std::int16_t)>& colourOf)
    : slotOfValue_(kValueCount) {
  std::unordered_map<std::uint32_t, std::uint16_t> slotOfColour;
  for (std::size_t index = 0; index < kValueCount; ++index) {
    const Rgba colour = colourOf(static_cast<std::int16_t>(static_cast<int>(index) + kLowest));
    // Red, green, blue and alpha fill the 32 bits, so colours differing only in opacity get
    // separate slots.
    const std::uint32_t key = static_cast<std::uint32_t>(MifColour(colour)) << 8 | colour.alpha;
    const auto [slot, isNew] =
        slotOfColour.emplace(key, static_cast<std::uint16_t>(colours_.size()));
    if (isNew) colours_.push_back(colour);
    slotOfValue_[index] = slot->second;
  }
}

ValueColours ValueColours::OfTable(const ColourTable& table) {
  return ValueColours([&](std::int16_t value) {
    return value == kMissingValue ? table.MissingColour() : table.ColourOf(value);
  });
}

}  // namespace globetile
