#pragma once

#include <optional>
#include <string>
#include <vector>

namespace globetile {

// One attribute column of a layer: its name and its MIF type.
struct LayerColumn {
  std::string name;
  std::string type;
};

// Where the lines of a layer are drawn wider than one pixel (index
// contours): where the integer column `column` holds 1, `width` pixels.
struct WiderLines {
  std::string column;
  int width = 1;
};

// What a producer of objects other than cells writes: the text its files'
// names take before their extension ("-bands"), the columns of its
// attributes, and whether its objects are lines, not polygons, and which of
// them are drawn wider; a format with typed geometry or a style needs both.
struct ObjectLayer {
  std::string nameSuffix;
  std::vector<LayerColumn> columns;
  bool lines = false;
  std::optional<WiderLines> wider;
};

}  // namespace globetile
