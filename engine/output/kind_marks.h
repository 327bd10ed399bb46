#pragma once

#include <string>
#include <string_view>

#include "engine/tile/tile_kind.h"

namespace globetile {

// What marks a kind in every format's output: the letter of its files' and
// tables' names (E006N45a.mif, E006N45a.gpkg) and the name of its cells' or
// nodes' one attribute column.
char OutputLetterOf(TileKind kind);
std::string_view ColumnNameOf(TileKind kind);

// The name of a tile's outputs without their extension: the tile's first
// seven characters and the letter of the kind its last three give (a name
// that gives none is read as average): e120n45.max gives e120n45h.
// Characters, not bytes: a name in UTF-8 gives one in UTF-8.
std::string OutputStem(const std::string& tileFileName);

}  // namespace globetile
