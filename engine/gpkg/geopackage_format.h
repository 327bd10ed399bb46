#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/colour/value_colours.h"
#include "engine/output/output_format.h"
#include "engine/seams/object_layer.h"

namespace globetile {

// GeoPackage: per tile one file named like its cells' pair with ".gpkg"
// (E006N45a.gpkg), holding a table (LayerTableName: E006N45a, or for the
// shapes of each layer E006N45a_bands, E006N45a_contours) with the pair's
// columns, each object's colour and a QGIS style that draws it. SQLite
// writes it under a temporary name in the destination, locked while it is
// written; it is put in place whole with the files beside it (CommitGroup),
// replacing an existing file without ever opening it.
class GeoPackageFormat : public OutputFormat {
 public:
  // The colours objects take: a palette's, or the five-colour cycle's; with
  // `layers`, the file holds a table of each producer's shapes instead of
  // the cells.
  GeoPackageFormat(std::shared_ptr<const ValueColours> colours,
                   std::vector<const ObjectLayer*> layers)
      : colours_(std::move(colours)), layers_(std::move(layers)) {}

  std::vector<std::string> FileNames(const TileName& tile) const override;
  std::unique_ptr<PendingOutput> Open(const TileName& tile, const GridDescription& grid,
                                      const std::filesystem::path& folder,
                                      std::string& failure) const override;
  // One NAME.gpkg for every kind (MergedGeoPackage), each kind's picture
  // named like its table without the layer's suffix, NAMEa.png, as a
  // square's is named like its file.
  std::vector<std::string> MergedFileNames(const std::string& name, TileKind kind) const override;
  std::string MergedPictureStem(const std::string& name, TileKind kind) const override;
  std::unique_ptr<MergedOutput> Merged(const MergeRequest& request) const override;

 private:
  std::shared_ptr<const ValueColours> colours_;
  std::vector<const ObjectLayer*> layers_;
};

}  // namespace globetile
