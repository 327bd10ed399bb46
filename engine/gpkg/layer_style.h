#pragma once

#include <string>
#include <string_view>

#include "engine/seams/object_layer.h"

namespace globetile {

// What a layer's symbol draws.
enum class StyledGeometry { kPoints, kPolygons, kLines };

// A QGIS style (QML) that draws each object of a layer in its own colour,
// read from the integer column `colourColumn` (red * 65536 + green * 256 +
// blue; NULL: wholly transparent) as a data-defined colour: filled polygons
// without outlines, small round points, or lines one pixel wide, those that
// `wider` picks (none: no line) as wide as it says.
std::string LayerStyleQml(StyledGeometry geometry, std::string_view colourColumn,
                          const WiderLines* wider);

}  // namespace globetile
