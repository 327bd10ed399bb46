#include "engine/pass/pair_text.h"

#include "engine/mif/mif_writer.h"
#include "engine/pass/grid_conversion.h"

namespace globetile {

int WritePairText(GridValueSource& source, const TileName& tile, const ConversionOptions& options,
                  OutputBuffer& mif, OutputBuffer& mid) {
  MifMidWriter writer(mif, mid);
  writer.WriteMifHeader(tile.kind);
  return ConvertGrid(source, options, writer);
}

}  // namespace globetile
