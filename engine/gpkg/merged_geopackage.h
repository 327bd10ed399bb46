#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/colour/value_colours.h"
#include "engine/files/pending_output_file.h"
#include "engine/gpkg/geopackage_file.h"
#include "engine/merge/kind_groups.h"
#include "engine/merge/merged_group.h"
#include "engine/merge/per_worker.h"
#include "engine/output/merged_output.h"
#include "engine/output/recorded_objects.h"
#include "engine/seams/object_layer.h"
#include "engine/tile/tile_kind.h"

namespace globetile {

// The merged GeoPackage of a run: one NAME.gpkg holding a table per kind
// (NAMEa, NAMEh, ...; NAMEa_bands, NAMEa_contours for the shapes of each
// layer), in the order
// the kinds first come, each table's rows those of its jobs in the run's
// order, then the request's tail (shapes joined across the squares'
// edges), all in one transaction, each spatial index bulk-loaded at the end.
// SQLite takes one writer a file: a job forms its objects on its worker
// before its turn, held in memory, and gives them to its tables in its
// turn, holding the file while it does, so that workers take turns at the
// one connection while the others form. What the file costs in memory is
// SQLite's page cache and 20 bytes a row for the index, whatever the number
// of squares, and a square's objects a worker. The file is put in place whole, every table in it,
// or not at all: a group that fails keeps the file out. A kind of no object leaves no table (unless
// the request keeps empty groups), and a file none of whose kinds holds one is not written, as a
// merged pair of no object is not.
class MergedGeoPackage : public MergedOutput {
 public:
  // Objects take `colours` (a palette's, or the five-colour cycle's); with
  // `layers`, each kind has a table of each producer's shapes instead of
  // the cells.
  MergedGeoPackage(const MergeRequest& request, std::shared_ptr<const ValueColours> colours,
                   const std::vector<const ObjectLayer*>& layers);

  bool MergesAny() const override { return !groups_.kinds.empty(); }
  bool Merges(std::size_t job) const override { return groups_.groupOf[job] != KindGroups::kNone; }
  Added Add(std::size_t job, const ObjectForming& form) override;
  bool EndTurn(std::size_t job, bool meantToAdd) override;
  void Fail(TileKind kind, std::string_view failure) override;
  std::vector<MergedOutcome> Commit(const std::string& runFailure,
                                    const BesideGroup& beside) override;

  // The tables' names, by kind and layer.
  static std::string TableName(const std::string& name, TileKind kind, const ObjectLayer* layer);
  // Why `name` cannot name a merged GeoPackage ("" when it can): its tables
  // would begin with "gpkg_" or "rtree_", in any case, as SQLite compares
  // names, which GeoPackage keeps for its own tables.
  static std::string NameProblem(const std::string& name);
  static std::string FileName(const std::string& name);

 private:
  // "" or the first failure of the file: a group's, or the file's own.
  std::string FileFailure(const std::string& runFailure) const;

  const KindGroups groups_;
  const bool keepEmpty_;
  const std::shared_ptr<const ValueColours> colours_;
  const std::function<std::uint64_t(TileKind, ObjectSink&)> tail_;
  std::vector<std::string> tableNames_;  // by group, as reports say them
  bool severalTables_ = false;           // a group's layers: a table each
  PendingOutputFile file_;
  std::optional<GeoPackageFile> geoPackage_;
  std::vector<LayerTables> tables_;                   // by group
  std::vector<std::unique_ptr<MergedGroup>> merged_;  // by group
  PerWorker<RecordedObjects> recorded_;               // a job's objects, formed before its turn
  std::mutex writing_;  // the connection, which one job at a time writes through
};

}  // namespace globetile
