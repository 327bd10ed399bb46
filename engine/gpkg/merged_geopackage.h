#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/colour/value_colours.h"
#include "engine/files/kept_folder.h"
#include "engine/files/pending_output_file.h"
#include "engine/gpkg/geopackage_file.h"
#include "engine/seams/object_sink.h"
#include "engine/tile/tile_kind.h"

namespace globetile {

// The merged GeoPackage of a run: one NAME.gpkg holding a table per kind
// (NAMEa, NAMEh, ...), the rows of every square in the order the squares
// are given, all in one transaction, each table's spatial index bulk-loaded
// at the end. SQLite takes one writer a file, so the squares come one at a
// time, in the run's order: the caller takes turns for its workers. What
// the file costs in memory is SQLite's page cache and 20 bytes a row for
// the index, whatever the number of squares. Written and committed as a
// square's GeoPackage is.
class MergedGeoPackage {
 public:
  MergedGeoPackage(const std::filesystem::path& folder, const std::string& name,
                   std::shared_ptr<const ValueColours> colours);

  // "" once the file is begun, else why it could not be.
  std::string Failure() const;

  // The table of `kind` takes the next square's objects (from UseLines on),
  // after those of the squares before it.
  ObjectSink& SquareSink(TileKind kind);

  // The tables' names, by kind.
  static std::string TableName(const std::string& name, TileKind kind);
  // Why `name` cannot name a merged GeoPackage ("" when it can): its tables
  // would begin with "gpkg_" or "rtree_", in any case, as SQLite compares
  // names, which GeoPackage keeps for its own tables.
  static std::string NameProblem(const std::string& name);
  static std::string FileName(const std::string& name);

  // Completes the file: "" or what failed.
  std::string Finish();

  // Puts the file in place with the files `beside` it (CommitGroup), under
  // the folder's lock the caller holds.
  std::string Commit(KeptFolder* kept, KeptGroup& replaced,
                     const std::vector<PendingOutputFile*>& beside);

  // The objects written into each kind's table, for the run's report.
  std::map<TileKind, std::size_t> RowCounts() const;

 private:
  std::string name_;
  PendingOutputFile file_;
  std::shared_ptr<const ValueColours> colours_;
  std::optional<GeoPackageFile> geoPackage_;
  std::map<TileKind, LayerTable*> tables_;
};

}  // namespace globetile
