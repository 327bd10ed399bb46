#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/square_choice.h"
#include "engine/tile/geo_box.h"

namespace globetile::cli {

// Reads "XMIN,YMIN,XMAX,YMAX", degrees with any fraction in the order of
// GDAL's -te, west and south negative; the reason on failure.
struct ParsedBox {
  std::optional<GeoBox> box;
  std::string problem;
};
ParsedBox ParseBox(std::string_view text);

// The squares whose area overlaps the box's interior: a box that ends on
// 7 degrees east takes no square east of it.
SquareBox SquaresOf(const GeoBox& box);

}  // namespace globetile::cli
