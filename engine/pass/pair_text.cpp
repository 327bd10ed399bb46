#include "engine/pass/pair_text.h"

#include "engine/mif/mif_writer.h"
#include "engine/pass/grid_conversion.h"
#include "engine/pass/object_tee.h"

namespace globetile {

int WritePairText(GridValueSource& source, const TileName& tile, const ConversionOptions& options,
                  OutputBuffer& mif, OutputBuffer& mid) {
  MifMidWriter(mif, mid).WriteMifHeader(tile.kind);
  return WritePairObjects(source, options, nullptr, mif, mid);
}

int WritePairObjects(GridValueSource& source, const ConversionOptions& options, const ValueColours* palette,
                     OutputBuffer& mif, OutputBuffer& mid, ObjectSink* alsoTo) {
  MifMidWriter writer(mif, mid, palette);
  if (!alsoTo) return ConvertGrid(source, options, writer);
  ObjectTee both(writer, *alsoTo);
  return ConvertGrid(source, options, both);
}

}  // namespace globetile
