#include "engine/pass/pair_text.h"

#include "engine/mif/mif_writer.h"
#include "engine/pass/grid_conversion.h"
#include "engine/pass/object_tee.h"
#include "engine/pass/settings_grid.h"

namespace globetile {

int WritePairText(GridValueSource& source, const ConversionSettings& settings, OutputBuffer& mif,
                  OutputBuffer& mid, ObjectSink* alsoTo) {
  MifMidWriter(mif, mid).WriteMifHeader(settings.dataKind);
  return WritePairObjects(source, settings, mif, mid, alsoTo);
}

int WritePairObjects(GridValueSource& source, const ConversionSettings& settings, OutputBuffer& mif,
                     OutputBuffer& mid, ObjectSink* alsoTo) {
  MifMidWriter writer(mif, mid, settings.map.palette.get());
  if (!alsoTo) return ConvertGrid(source, TileGridOf(settings), settings, writer);
  ObjectTee both(writer, *alsoTo);
  return ConvertGrid(source, TileGridOf(settings), settings, both);
}

}  // namespace globetile
