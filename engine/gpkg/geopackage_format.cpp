/*
 * Writes one tile's objects to a GeoPackage of its own, and hands merged runs on to
 * MergedGeoPackage. Open makes a PendingGeoPackage, which opens the output file, sets up a
 * database at its temporary path and adds the tile's tables. Objects then go in through Sink,
 * Finish ends the database and then the file, and Commit puts the file in place with those beside
 * it. Failures travel as text, an empty string meaning success.
 */
#include "engine/gpkg/geopackage_format.h"

#include <optional>

#include "engine/files/directory_text.h"
#include "engine/files/pair_commit.h"
#include "engine/files/pending_output_file.h"
#include "engine/gpkg/geopackage_file.h"
#include "engine/gpkg/merged_geopackage.h"
#include "engine/output/kind_marks.h"
#include "engine/tile/tile_name.h"

namespace globetile {

namespace {

constexpr std::string_view kExtension = ".gpkg";

class PendingGeoPackage : public PendingOutput {
 public:
  PendingGeoPackage(const std::filesystem::path& folder, const TileName& tile,
                    std::shared_ptr<const ValueColours> colours,
                    const std::vector<const ObjectLayer*>& layers)
      : file_(PathInFolder(folder, OutputStem(tile.fileName) + std::string(kExtension)),
              PendingOutputFile::Naming::kNamed),
        colours_(std::move(colours)) {
    // Without an open file geoPackage_ stays empty, and Finish would dereference it; Open checks
    // Failure first and hands out no such object.
    if (!file_.IsOpen()) return;
    geoPackage_.emplace(file_.TemporaryPath(), file_.FinalPath());
    tables_ = geoPackage_->AddTables(OutputStem(tile.fileName), tile.kind, *colours_, layers);
  }

  // The file is asked first, because geoPackage_ holds a value only when the file opened.
  std::string Failure() const {
    if (!file_.IsOpen()) return file_.Error();
    return geoPackage_->Failure();
  }

  ObjectSink& Sink() override { return tables_; }

  std::string Finish() override {
    // The database goes first, as it writes into the file that file_ then finishes; if it fails,
    // file_ is left unfinished.
    if (std::string failure = geoPackage_->Finish(); !failure.empty()) return failure;
    return file_.Finish() ? std::string() : file_.Error();
  }

  std::string Commit(KeptFolder* kept, KeptGroup& replaced,
                     const std::vector<PendingOutputFile*>& beside) override {
    return CommitGroup(file_, beside, kept, replaced);
  }

 private:
  // Members are destroyed in reverse, so the tables and the database go before the colours they
  // use and the file they write to.
  PendingOutputFile file_;
  std::shared_ptr<const ValueColours> colours_;  // held while the table uses them
  std::optional<GeoPackageFile> geoPackage_;
  LayerTables tables_;
};

}  // namespace

std::vector<std::string> GeoPackageFormat::FileNames(const TileName& tile) const {
  // Must stay the name PendingGeoPackage builds for its file, or callers would look for a file
  // that is not written.
  return {OutputStem(tile.fileName) + std::string(kExtension)};
}

std::unique_ptr<PendingOutput> GeoPackageFormat::Open(const TileName& tile, const GridDescription&,
                                                      const std::filesystem::path& folder,
                                                      std::string& failure) const {
  auto pending = std::make_unique<PendingGeoPackage>(folder, tile, colours_, layers_);
  failure = pending->Failure();
  if (!failure.empty()) return nullptr;
  return pending;
}

std::vector<std::string> GeoPackageFormat::MergedFileNames(const std::string& name,
                                                           TileKind /*kind*/) const {
  return {MergedGeoPackage::FileName(name)};
}

std::string GeoPackageFormat::MergedPictureStem(const std::string& name, TileKind kind) const {
  return MergedGeoPackage::TableName(name, kind, nullptr);
}

std::unique_ptr<MergedOutput> GeoPackageFormat::Merged(const MergeRequest& request) const {
  return std::make_unique<MergedGeoPackage>(request, colours_, layers_);
}

}  // namespace globetile
