#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/colour/colour_table.h"

namespace globetile::testing {

// A PNG decoded into RGBA pixels, row by row from the top.
struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<Rgba> pixels;

  Rgba At(int row, int column) const {
    return pixels[static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column)];
  }
};

// The picture at `path`, read with libpng; a file it cannot read fails the
// calling test and gives an empty picture.
Picture Decode(const std::filesystem::path& path);

}  // namespace globetile::testing
