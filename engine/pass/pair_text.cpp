/*
 * Writes a grid's objects as MIF and MID text, and to a second sink if one is given, through a tee
 * around the writer.
 */
#include "engine/pass/pair_text.h"

#include "engine/mif/mif_writer.h"
#include "engine/pass/grid_conversion.h"
#include "engine/pass/object_tee.h"

namespace globetile {

int WritePairObjects(GridValueSource& source, const ConversionOptions& options,
                     const ValueColours* palette, OutputBuffer& mif, OutputBuffer& mid,
                     ObjectSink* alsoTo, HeldPolygons* held, HeldContours* heldContours) {
  MifMidWriter writer(mif, mid, palette);
  if (!alsoTo) return ConvertGrid(source, options, writer, held, heldContours);
  ObjectTee both(writer, *alsoTo);
  // Set before the walk, since polygons kept back do not pass through the tee.
  if (held) held->alsoTo = alsoTo;
  if (heldContours) heldContours->alsoTo = alsoTo;
  return ConvertGrid(source, options, both, held, heldContours);
}

}  // namespace globetile
