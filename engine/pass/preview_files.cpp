/*
 * Paints a preview PNG and writes its world file, both as pending files named after a .mif. The
 * constructor stacks a PNG row writer on the pending file and a painter on the row writer, and
 * appends the whole world text at once; objects then come in through Painter(). Where IsOpen() is
 * false the writer and painter stay empty, so Painter(), Finish() and Commit() may be used only
 * after a check. Finish() comes before Commit().
 */
#include "engine/pass/preview_files.h"

#include "engine/mif/cell_colour.h"
#include "engine/pass/settings_grid.h"
#include "engine/preview/world_file.h"
#include "engine/tile/data_kind.h"
#include "engine/tile/grid_geometry.h"

namespace globetile {

namespace {

// Cuts exactly four characters, so "a.mif" becomes "a.png"; the path has to end in a three-letter
// extension with its dot.
std::string BesidePair(const std::string& mifPath, const char* extension) {
  return mifPath.substr(0, mifPath.size() - 4) + extension;
}

Rgba RgbaOf(std::int32_t colour) {
  return {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
          static_cast<std::uint8_t>(colour), 255};
}

}  // namespace

const ValueColours& CycleColours() {
  // Built on the first call and kept for the whole run, since painters hold a reference to it
  // rather than a copy.
  static const ValueColours colours([](std::int16_t value) { return RgbaOf(CellColour(value)); });
  return colours;
}

PreviewPainter MakePreviewPainter(PixelRows& out, const ConversionSettings& settings) {
  const TileGrid grid = TileGridOf(settings);
  return PreviewPainter(out, settings.map.palette ? *settings.map.palette : CycleColours(),
                        grid.columnsPerRow, grid.rowCount, IsNodeKind(settings.dataKind));
}

PreviewFiles::PreviewFiles(const std::string& mifPath, const ConversionSettings& settings)
    : png_(BesidePair(mifPath, ".png")), world_(BesidePair(mifPath, ".pgw")) {
  if (!png_.IsOpen()) {
    error_ = png_.Error();
    return;
  }
  if (!world_.IsOpen()) {
    error_ = world_.Error();
    return;
  }
  // The writer has to exist before the painter, which keeps a reference to it.
  writer_.emplace(png_.Output(), kPreviewPixelsPerDegree, kPreviewPixelsPerDegree);
  painter_.emplace(MakePreviewPainter(*writer_, settings));
  world_.Output().Append(WorldFileText(settings.tileLongitude, TileNorthEdge(settings.tileLatitude),
                                       kPreviewPixelsPerDegree));
}

bool PreviewFiles::Failed(const std::string& error) {
  error_ = error;
  return false;
}

bool PreviewFiles::Finish() {
  // Sends the remaining rows, so it has to run before the writer ends the picture.
  painter_->Finish();
  if (!writer_->Finish()) return Failed(writer_->Failure() + " " + png_.FinalPath());
  if (!png_.Finish()) return Failed(png_.Error());
  if (!world_.Finish()) return Failed(world_.Error());
  return true;
}

bool PreviewFiles::Commit() {
  if (!png_.Commit()) return Failed(png_.Error());
  if (!world_.Commit()) return Failed(world_.Error());
  return true;
}

}  // namespace globetile
