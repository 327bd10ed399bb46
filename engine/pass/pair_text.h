#pragma once

#include "engine/colour/value_colours.h"
#include "engine/files/output_buffer.h"
#include "engine/pass/conversion_options.h"
#include "engine/seams/grid_value_source.h"
#include "engine/seams/object_sink.h"
#include "engine/shapes/square_bands.h"
#include "engine/shapes/square_contours.h"

namespace globetile {

// The objects of the grid of `source`, without the header, into the two
// buffers as MIF text, in the colours of `palette` (none: the five-colour
// cycle): as a merged pair takes them after its one header, and as the
// fuzzers check them. Every object goes to `alsoTo` too where one is given,
// the polygons that `held` and the lines that `heldContours` keep back
// included. Returns the number of objects; flushing the buffers and
// checking them for failure is the caller's.
int WritePairObjects(GridValueSource& source, const ConversionOptions& options,
                     const ValueColours* palette, OutputBuffer& mif, OutputBuffer& mid,
                     ObjectSink* alsoTo = nullptr, HeldPolygons* held = nullptr,
                     HeldContours* heldContours = nullptr);

}  // namespace globetile
