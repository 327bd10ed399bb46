#pragma once

#include <memory>
#include <utility>

#include "engine/colour/value_colours.h"
#include "engine/output/output_format.h"

namespace globetile {

// GeoPackage: per tile one file named like its pair with ".gpkg"
// (E006N45a.gpkg), holding one table of that name (E006N45a) with the
// pair's column, each object's colour and a QGIS style that draws it. SQLite
// writes it under a temporary name in the destination, locked while it is
// written; it is put in place whole with the files beside it (CommitGroup),
// replacing an existing file without ever opening it.
class GeoPackageFormat : public OutputFormat {
 public:
  // The colours objects take: a palette's, or the five-colour cycle's.
  explicit GeoPackageFormat(std::shared_ptr<const ValueColours> colours)
      : colours_(std::move(colours)) {}

  std::vector<std::string> FileNames(const TileName& tile) const override;
  std::unique_ptr<PendingOutput> Open(const TileName& tile, const GridDescription& grid,
                                      const std::filesystem::path& folder,
                                      std::string& failure) const override;

 private:
  std::shared_ptr<const ValueColours> colours_;
};

}  // namespace globetile
