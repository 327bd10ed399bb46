#pragma once

#include <memory>
#include <string>

#include "engine/colour/value_colours.h"
#include "engine/output/output_format.h"
#include "engine/preview/pixel_rows.h"
#include "engine/preview/preview_painter.h"

namespace globetile {

// The colours a preview takes where no palette is given: the five-colour
// cycle of the pair's own brushes, opaque.
const ValueColours& CycleColours();

// The colours of a preview in `palette`; none: the five-colour cycle.
const ValueColours& PreviewColours(const ValueColours* palette);

// The painter of a square's objects in `grid`, in the colours of `palette`
// (none: the five-colour cycle), sending its rows to `out`: for a pair's
// own preview and for a merged picture alike.
PreviewPainter MakePreviewPainter(PixelRows& out, const GridDescription& grid,
                                  const ValueColours* palette);

// `name` with its extension (".mif", ".gpkg") replaced by `extension`:
// where a preview goes beside a file.
std::string BesideFile(const std::string& name, const char* extension);

// The note for a map written without a preview (its first file at
// `firstFilePath`) where a picture of its name stands: it may be the user's
// own, so it is left as it stood, but it no longer shows the map. "" where
// none stands.
std::string PictureLeftBeside(const std::string& firstFilePath);

// Another format's files with a preview beside them: a PNG of the objects,
// 120 pixels a degree, the world file that places it and the auxiliary file
// that names its coordinate system, named like the first of the other
// format's files with ".png", ".pgw" and ".png.aux.xml". The preview is
// written as the objects come, in the grid they come in, and put in place
// with the other files, as one group.
class PreviewedFormat : public OutputFormat {
 public:
  // `palette` none: the five-colour cycle.
  PreviewedFormat(std::shared_ptr<const OutputFormat> inner,
                  std::shared_ptr<const ValueColours> palette);

  std::vector<std::string> FileNames(const TileName& tile) const override;
  std::unique_ptr<PendingOutput> Open(const TileName& tile, const GridDescription& grid,
                                      const std::filesystem::path& folder,
                                      std::string& failure) const override;
  std::vector<std::string> MergedFileNames(const std::string& name, TileKind kind) const override;
  std::string MergedPictureStem(const std::string& name, TileKind kind) const override;
  // The other format's merged output with a picture of each group
  // (MergedPreview); none where that format cannot merge.
  std::unique_ptr<MergedOutput> Merged(const MergeRequest& request) const override;

 private:
  std::shared_ptr<const OutputFormat> inner_;
  std::shared_ptr<const ValueColours> palette_;
};

}  // namespace globetile
