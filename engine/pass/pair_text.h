#pragma once

#include "engine/colour/value_colours.h"
#include "engine/files/output_buffer.h"
#include "engine/pass/conversion_options.h"
#include "engine/seams/grid_value_source.h"
#include "engine/seams/object_sink.h"
#include "engine/shapes/square_bands.h"
#include "engine/shapes/square_contours.h"
#include "engine/tile/tile_name.h"

namespace globetile {

// Writes the .mif header and every object of `tile`, its values taken from
// `source`, into the two buffers: the whole text of the pair, wherever the
// buffers send it, in the five-colour cycle. Returns the number of objects;
// flushing the buffers and checking them for failure is the caller's.
int WritePairText(GridValueSource& source, const TileName& tile, const ConversionOptions& options,
                  OutputBuffer& mif, OutputBuffer& mid);

// WritePairText without the header: the objects alone, as a merged pair
// takes them after its one header, in the colours of `palette` (none: the
// five-colour cycle). Every object goes to `alsoTo` too where one is given,
// the polygons that `held` keeps back included.
int WritePairObjects(GridValueSource& source, const TileName& tile,
                     const ConversionOptions& options, const ValueColours* palette,
                     OutputBuffer& mif, OutputBuffer& mid, ObjectSink* alsoTo = nullptr,
                     HeldPolygons* held = nullptr, HeldContours* heldContours = nullptr);

}  // namespace globetile
