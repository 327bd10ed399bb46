#pragma once

#include "engine/common/output_buffer.h"
#include "engine/pass/conversion_settings.h"
#include "engine/seams/grid_value_source.h"
#include "engine/seams/object_sink.h"

namespace globetile {

// Writes the .mif header and every object of the square that `settings`
// places, its values taken from `source`, into the two buffers: the whole
// text of the pair, wherever the buffers send it. Returns the number of
// objects; flushing the buffers and checking them for failure is the
// caller's. Every object goes to `alsoTo` too where one is given.
int WritePairText(GridValueSource& source, const ConversionSettings& settings, OutputBuffer& mif,
                  OutputBuffer& mid, ObjectSink* alsoTo = nullptr);

// WritePairText without the header: the objects alone, as a merged pair
// takes them after its one header.
int WritePairObjects(GridValueSource& source, const ConversionSettings& settings, OutputBuffer& mif,
                     OutputBuffer& mid, ObjectSink* alsoTo = nullptr);

}  // namespace globetile
