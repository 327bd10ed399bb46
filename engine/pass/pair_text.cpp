#include "engine/pass/pair_text.h"

#include "engine/mif/mif_writer.h"
#include "engine/pass/converted_grid.h"
#include "engine/pass/grid_conversion.h"
#include "engine/pass/object_tee.h"

namespace globetile {

int WritePairText(GridValueSource& source, const TileName& tile, const ConversionOptions& options,
                  OutputBuffer& mif, OutputBuffer& mid) {
  MifMidWriter(mif, mid).WriteMifHeader(tile.kind);
  return WritePairObjects(source, tile, options, nullptr, mif, mid);
}

int WritePairObjects(GridValueSource& source, const TileName& tile,
                     const ConversionOptions& options, const ValueColours* palette,
                     OutputBuffer& mif, OutputBuffer& mid, ObjectSink* alsoTo, HeldPolygons* held,
                     HeldContours* heldContours) {
  MifMidWriter writer(mif, mid, palette);
  const TileGrid grid = ConvertedGridOf(tile, options);
  if (!alsoTo) return ConvertGrid(source, grid, tile, options, writer, held, heldContours);
  ObjectTee both(writer, *alsoTo);
  if (held) held->alsoTo = alsoTo;
  if (heldContours) heldContours->alsoTo = alsoTo;
  return ConvertGrid(source, grid, tile, options, both, held, heldContours);
}

}  // namespace globetile
