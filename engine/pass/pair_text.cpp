#include "engine/pass/pair_text.h"

#include "engine/mif/mif_writer.h"
#include "engine/pass/grid_conversion.h"
#include "engine/pass/settings_grid.h"

namespace globetile {

int WritePairText(GridValueSource& source, const ConversionSettings& settings, OutputBuffer& mif,
                  OutputBuffer& mid) {
  MifMidWriter writer(mif, mid, settings.map.palette.get());
  writer.WriteMifHeader(settings.dataKind);
  return ConvertGrid(source, TileGridOf(settings), settings, writer);
}

}  // namespace globetile
