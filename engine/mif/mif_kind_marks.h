#pragma once

#include <string_view>

#include "engine/tile/tile_kind.h"

namespace globetile {

// What marks a kind in MIF output: the letter of its files' names
// (E006N45a.mif) and the name of its one attribute column.
char MifLetterOf(TileKind kind);
std::string_view MifColumnNameOf(TileKind kind);

}  // namespace globetile
