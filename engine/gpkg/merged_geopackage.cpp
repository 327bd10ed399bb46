/*
 * Gathers the objects of a run's jobs into one GeoPackage, with tables and a MergedGroup for each
 * tile kind. The constructor makes the tables; Add records a job's objects on its worker, waits
 * for the job's turn in its group, then replays them through the shared connection under writing_.
 * Commit adds the tails, drops the tables of empty kinds and puts the file in place; it takes no
 * lock on the connection, so it must follow the last Add. The per-kind vectors share one index,
 * the group, which groups_ finds for a job.
 */
#include "engine/gpkg/merged_geopackage.h"

#include <new>
#include <utility>

#include "engine/files/directory_text.h"
#include "engine/files/folder_lock.h"
#include "engine/files/out_of_memory.h"
#include "engine/files/pair_commit.h"
#include "engine/output/kind_marks.h"
#include "engine/tile/tile_characters.h"

namespace globetile {

std::string MergedGeoPackage::TableName(const std::string& name, TileKind kind,
                                        const ObjectLayer* layer) {
  return LayerTableName(name + OutputLetterOf(kind), layer);
}

// Both sides are put in upper case, so "Gpkg_alps" is refused. A plain "gpkg" passes, because the
// kind's letter follows it in the table names before any underscore.
std::string MergedGeoPackage::NameProblem(const std::string& name) {
  const std::string upper = UpperCaseAscii(name);
  for (const std::string_view reserved : {"gpkg_", "rtree_"}) {
    if (upper.starts_with(UpperCaseAscii(reserved))) {
      return "--merge wants a name whose tables do not begin with \"" + std::string(reserved) +
             "\", which GeoPackage keeps for its own, not " + name;
    }
  }
  return {};
}

std::string MergedGeoPackage::FileName(const std::string& name) { return name + ".gpkg"; }

// The tables are made before any worker runs, in the order their kinds
// first come.
MergedGeoPackage::MergedGeoPackage(const MergeRequest& request,
                                   std::shared_ptr<const ValueColours> colours,
                                   const std::vector<const ObjectLayer*>& layers)
    : groups_(request.jobs),
      keepEmpty_(request.keepEmpty),
      colours_(std::move(colours)),
      tail_(request.tail),
      file_(PathInDirectory(request.folder, FileName(request.name)),
            PendingOutputFile::Naming::kNamed) {
  // When the file did not open, geoPackage_ and tables_ stay empty, but merged_ is still filled
  // below, so jobs can take turns and each kind can report the error.
  if (file_.IsOpen()) geoPackage_.emplace(file_.TemporaryPath(), file_.FinalPath());
  for (std::size_t group = 0; group < groups_.kinds.size(); ++group) {
    const TileKind kind = groups_.kinds[group];
    const std::string stem = TableName(request.name, kind, nullptr);
    const std::vector<std::string> names = LayerTableNames(stem, layers);
    tableNames_.push_back(TableNamesText(names));
    severalTables_ = names.size() > 1;
    merged_.push_back(
        std::make_unique<MergedGroup>(groups_.jobsOf[group].size(), request.stopRequested));
    if (geoPackage_) {
      tables_.push_back(geoPackage_->AddTables(stem, kind, *colours_, layers));
    }
  }
}

// A job forms its objects on its own worker before its turn, and gives them
// to its tables in its turn, through the one connection.
MergedOutput::Added MergedGeoPackage::Add(std::size_t job, const ObjectForming& form) {
  // The job must be one that Merges accepts, as kNone is no index into merged_.
  const std::size_t group = groups_.groupOf[job];
  MergedGroup& merged = *merged_[group];
  RecordedObjects* recorded = nullptr;
  FormedObjects formed;
  // Forming runs outside the lock, so workers do it side by side. Running out of memory becomes a
  // failure text, so the job still takes its turn and reports to its group.
  if (geoPackage_) {
    try {
      recorded = &recorded_.OfThisWorker();
      recorded->Begin(tables_[group]);
      AnyGridTarget target(*recorded);
      formed = form(target, true);
    } catch (const std::bad_alloc&) {
      formed.failure = kOutOfMemory;
    }
  }
  // No turn means the run was stopped; what the job recorded is then never written.
  const std::optional<RunOrderTurns::Turn> turn = merged.Turns().Take(groups_.positionOf[job]);
  if (!turn) return {.failure = {}, .stopped = true};
  std::string failure = formed.failure;
  int objectCount = 0;
  if (failure.empty()) {
    // Locked only once the turn is held: a job waiting for its turn with the lock would shut out
    // the earlier job it waits for. The turn alone is not enough, since each kind has its own
    // turns but all share one connection.
    const std::lock_guard guard(writing_);
    try {
      // Looks at the whole file, so a failure in another kind also keeps this job from writing.
      failure = FileFailure({});
      if (failure.empty() && recorded) {
        recorded->GiveTo(tables_[group]);
        failure = geoPackage_->Failure();
        objectCount = formed.objectCount;
      }
    } catch (const std::bad_alloc&) {
      failure = kOutOfMemory;
    }
  }
  merged.JobWritten(failure, objectCount);
  return {failure};
}

bool MergedGeoPackage::EndTurn(std::size_t job, bool meantToAdd) {
  // Merges comes first, as it guards the index into merged_.
  return Merges(job) && merged_[groups_.groupOf[job]]->EndTurn(groups_.positionOf[job], meantToAdd);
}

void MergedGeoPackage::Fail(TileKind kind, std::string_view failure) {
  merged_[GroupOfKind(groups_.kinds, kind)]->Fail(failure);
}

std::string MergedGeoPackage::FileFailure(const std::string& runFailure) const {
  if (!runFailure.empty()) return runFailure;
  // Has to come before the last line, which dereferences geoPackage_, empty when the file did not
  // open.
  if (!file_.IsOpen()) return file_.Error();
  for (const std::unique_ptr<MergedGroup>& merged : merged_) {
    if (std::string failure = merged->Failure(); !failure.empty()) return failure;
  }
  return geoPackage_->Failure();
}

// Each group settles what it comes to, its tail written and its pictures
// finished, as if it were committed alone; the one file, and every group's
// pictures with it, is then committed once, unless a group failed, and a
// failure there is every group's.
std::vector<MergedOutcome> MergedGeoPackage::Commit(const std::string& runFailure,
                                                    const BesideGroup& beside) {
  // Taken once, before the loop: a group that fails inside it does not change what the later
  // groups are told, and the failure is spread to them at the end.
  const std::string fileFailure = FileFailure(runFailure);
  std::vector<PendingOutputFile*> besideFiles;
  std::vector<MergedOutcome> outcomes;
  for (std::size_t group = 0; group < merged_.size(); ++group) {
    const TileKind kind = groups_.kinds[group];
    const auto tail = [&](std::uint64_t& objects) {
      // Tail objects add to the group's count, so those joined across squares are counted with the
      // jobs' own.
      objects += tail_(kind, tables_[group]);
      return geoPackage_->Failure();
    };
    const auto finish = [&]() -> std::string {
      return beside ? beside(kind, besideFiles) : std::string();
    };
    // The last callback, the group's own commit step, does nothing, because the one file is
    // committed below for all groups together.
    outcomes.push_back(merged_[group]->Commit(
        {file_.FinalPath() + ", " + tableNames_[group], file_.FinalPath(), severalTables_},
        fileFailure, keepEmpty_, tail_ ? std::function<std::string(std::uint64_t&)>(tail) : nullptr,
        finish, [] { return std::string(); }));
  }
  bool anyWritten = false;
  std::string failure;
  for (const MergedOutcome& outcome : outcomes) {
    anyWritten = anyWritten || outcome.Written();
    if (failure.empty()) failure = outcome.failure;
  }
  // With no group written, the database is neither finished nor put in place, and each outcome
  // keeps its own result.
  if (!anyWritten) return outcomes;
  // A kind of no object leaves no table, as it leaves no pair.
  for (std::size_t group = 0; group < outcomes.size(); ++group) {
    if (!outcomes[group].empty) continue;
    for (LayerTable* table : tables_[group].Tables()) geoPackage_->DropTable(*table);
  }
  // From here each step runs only if nothing failed before it, so a group's failure keeps the file
  // from being finished or committed.
  if (failure.empty()) failure = geoPackage_->Finish();
  if (failure.empty() && !file_.Finish()) failure = file_.Error();
  if (failure.empty()) {
    // Held until the block ends, so the folder stays locked through CommitGroup; `replaced`,
    // declared after it, is destroyed before the lock is released.
    const FolderLock lock(FolderOf(file_.FinalPath()));
    KeptGroup replaced;
    failure = lock.Failure().empty() ? CommitGroup(file_, besideFiles, nullptr, replaced)
                                     : lock.Failure();
  }
  for (MergedOutcome& outcome : outcomes) {
    // If one kind failed, a kind that counts as written takes that failure too, since its table
    // reached no file. The others keep what their group reported.
    if (outcome.Written()) outcome.failure = failure;
  }
  return outcomes;
}

}  // namespace globetile
