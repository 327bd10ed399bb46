#pragma once

#include <string>
#include <vector>

#include "engine/pass/conversion_options.h"
#include "engine/pass/conversion_pass.h"
#include "engine/pass/conversion_settings.h"
#include "engine/tile/tile_grid.h"

namespace globetile {

// The windows' record read as the pass takes a conversion: the one place
// where its 0/1 flags, its kind text and its directory texts are turned into
// options, a tile and folders.

ConversionOptions OptionsOf(const ConversionSettings& settings);

// The kind the record holds; a text that names none is read as average.
TileKind TileKindOf(const ConversionSettings& settings);

// The tile and its folder the record names.
TileConversion TileConversionOf(const ConversionSettings& settings);

// The windows' plan: the record's options, MIF pairs in the five-colour
// cycle, into the record's destination.
RunPlan PlanOf(const ConversionSettings& settings);

// The grid of the tile that the record names.
GridDescription TileGridOf(const ConversionSettings& settings);

// The names of the files that ConversionPass writes for the record's tile.
std::vector<std::string> OutputFileNamesOf(const ConversionSettings& settings);

}  // namespace globetile
