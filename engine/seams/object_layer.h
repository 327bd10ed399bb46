#pragma once

#include <string>
#include <vector>

namespace globetile {

// One attribute column of a layer: its name and its MIF type.
struct LayerColumn {
  std::string name;
  std::string type;
};

// What a producer of objects other than cells writes: the text its files'
// names take before their extension ("-bands") and the columns of its
// attributes.
struct ObjectLayer {
  std::string nameSuffix;
  std::vector<LayerColumn> columns;
};

}  // namespace globetile
