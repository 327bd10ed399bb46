#pragma once

#include <string>
#include <string_view>

namespace globetile {

// A QGIS style (QML) that draws each object of a layer in its own colour,
// read from the integer column `colourColumn` (red * 65536 + green * 256 +
// blue; NULL: wholly transparent) as a data-defined fill colour: filled
// polygons without outlines, or small round points.
std::string LayerStyleQml(bool points, std::string_view colourColumn);

}  // namespace globetile
