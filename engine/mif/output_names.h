#pragma once

#include <string>

#include "engine/seams/object_layer.h"
#include "engine/tile/tile_kind.h"

namespace globetile {

struct OutputNames {
  std::string mifFileName;
  std::string midFileName;
};

// The tile's OutputStem and ".mif" / ".mid": e120n45.max gives e120n45h.mif
// and e120n45h.mid.
OutputNames DeriveOutputNames(const std::string& tileFileName);

// The pair that merges the tiles of `kind` under `name`: `name`, the kind's
// letter as a tile of that kind names its pair, and ".mif" / ".mid".
OutputNames MergedOutputNames(const std::string& name, TileKind kind);

// `names` of a pair that holds `layer`'s shapes: its suffix before the
// extensions (E006N45a-bands.mif); none: the cells', as they are.
OutputNames WithLayerSuffix(OutputNames names, const ObjectLayer* layer);

}  // namespace globetile
