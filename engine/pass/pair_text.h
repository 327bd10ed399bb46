#pragma once

#include "engine/files/output_buffer.h"
#include "engine/pass/conversion_options.h"
#include "engine/seams/grid_value_source.h"
#include "engine/seams/object_sink.h"
#include "engine/tile/tile_name.h"

namespace globetile {

// Writes the .mif header and every object of `tile`, its values taken from
// `source`, into the two buffers: the whole text of the pair, wherever the
// buffers send it, in the five-colour cycle. Returns the number of objects;
// flushing the buffers and checking them for failure is the caller's.
int WritePairText(GridValueSource& source, const TileName& tile, const ConversionOptions& options,
                  OutputBuffer& mif, OutputBuffer& mid);

}  // namespace globetile
