#include "engine/gpkg/merged_geopackage.h"

#include <utility>

#include "engine/files/directory_text.h"
#include "engine/files/pair_commit.h"
#include "engine/output/kind_marks.h"

namespace globetile {

std::string MergedGeoPackage::TableName(const std::string& name, TileKind kind) {
  return name + OutputLetterOf(kind);
}

std::string MergedGeoPackage::NameProblem(const std::string& name) {
  std::string lower = name;
  for (char& character : lower) {
    if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
  }
  for (const std::string_view reserved : {"gpkg_", "rtree_"}) {
    if (lower.starts_with(reserved)) {
      return "--merge wants a name whose tables do not begin with \"" + std::string(reserved) +
             "\", which GeoPackage keeps for its own, not " + name;
    }
  }
  return {};
}

std::string MergedGeoPackage::FileName(const std::string& name) { return name + ".gpkg"; }

MergedGeoPackage::MergedGeoPackage(const std::filesystem::path& folder, const std::string& name,
                                   std::shared_ptr<const ValueColours> colours)
    : name_(name),
      file_(PathInFolder(folder, FileName(name)), PendingOutputFile::Naming::kNamed),
      colours_(std::move(colours)) {
  if (file_.IsOpen()) geoPackage_.emplace(file_.TemporaryPath(), file_.FinalPath());
}

std::string MergedGeoPackage::Failure() const {
  if (!file_.IsOpen()) return file_.Error();
  return geoPackage_->Failure();
}

// A kind's table is made when its first square comes, so that the file
// holds the kinds of the run in the order they first came.
ObjectSink& MergedGeoPackage::SquareSink(TileKind kind) {
  LayerTable*& table = tables_[kind];
  if (!table) table = &geoPackage_->AddTable(TableName(name_, kind), kind, *colours_);
  return *table;
}

std::map<TileKind, std::size_t> MergedGeoPackage::RowCounts() const {
  std::map<TileKind, std::size_t> counts;
  for (const auto& [kind, table] : tables_) counts[kind] = table->RowCount();
  return counts;
}

std::string MergedGeoPackage::Finish() {
  if (std::string failure = geoPackage_->Finish(); !failure.empty()) return failure;
  return file_.Finish() ? std::string() : file_.Error();
}

std::string MergedGeoPackage::Commit(KeptFolder* kept, KeptGroup& replaced,
                                     const std::vector<PendingOutputFile*>& beside) {
  return CommitGroup(file_, beside, kept, replaced);
}

}  // namespace globetile
