#pragma once

#include "engine/pass/conversion_settings.h"
#include "engine/seams/grid_value_source.h"
#include "engine/seams/object_sink.h"
#include "engine/tile/tile_grid.h"

namespace globetile {

// Walks the `grid` of the square that `settings` places, taking its values
// from `source`, and hands every object it decides on to `sink`: one
// rectangle per included cell or, with fusion, per run of equal cells; one
// point per included node for the discrete kind. Returns the number of
// objects.
int ConvertGrid(GridValueSource& source, const TileGrid& grid, const ConversionSettings& settings,
                ObjectSink& sink);

}  // namespace globetile
