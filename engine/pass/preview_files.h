#pragma once

#include <optional>
#include <string>

#include "engine/common/pending_output_file.h"
#include "engine/pass/conversion_settings.h"
#include "engine/preview/png_row_writer.h"
#include "engine/preview/preview_painter.h"

namespace globetile {

// The colours a preview takes where no palette is given: the five-colour
// cycle of the pair's own brushes, opaque.
const ValueColours& CycleColours();

// The painter of the square that `settings` places, in its grid and in the
// colours of its pair, sending its rows to `out`.
PreviewPainter MakePreviewPainter(PixelRows& out, const ConversionSettings& settings);

// The preview beside a pair: the PNG of its objects and the world file that
// places it, named like the .mif with ".png" and ".pgw". Both are written
// as pending files and put in place once the pair is.
class PreviewFiles {
 public:
  PreviewFiles(const std::string& mifPath, const ConversionSettings& settings);

  // False when either file could not be created; Error() says why.
  bool IsOpen() const { return png_.IsOpen() && world_.IsOpen(); }
  ObjectSink& Painter() { return *painter_; }
  // After the last object: ends the picture and writes both files out.
  bool Finish();
  // Puts both files under their names, replacing earlier ones.
  bool Commit();
  const std::string& Error() const { return error_; }

 private:
  bool Failed(const std::string& error);

  PendingOutputFile png_;
  PendingOutputFile world_;
  std::optional<PngRowWriter> writer_;
  std::optional<PreviewPainter> painter_;
  std::string error_;
};

}  // namespace globetile
