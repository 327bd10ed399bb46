#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/pass/conversion_settings.h"
#include "engine/tile/tile_grid.h"

namespace globetile::fuzz {

// One conversion to try, decoded from a fuzz input: its first byte picks the
// kind, fusion, the sea-level option, the case of the name, the hemisphere
// letters of a zero and how long the file is; the next two pick the latitude
// (its band first), the two after them the longitude; the rest is the tile's
// content, or the pattern that the file repeats.
struct FuzzCase {
  ConversionSettings settings;  // as the name rules leave them, folders empty
  GridDescription grid;
  std::string tileBytes;  // the whole file
};

inline constexpr std::size_t kChoiceBytes = 5;

// `size` must be at least kChoiceBytes.
FuzzCase DecodeFuzzCase(const std::uint8_t* data, std::size_t size);

}  // namespace globetile::fuzz
