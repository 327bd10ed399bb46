#include "cli/job_work.h"

#include <new>
#include <vector>

#include "engine/files/directory_text.h"
#include "engine/files/file_error.h"
#include "engine/files/out_of_memory.h"
#include "engine/globe10/square_cut.h"
#include "engine/globe10/square_grid_source.h"
#include "engine/pass/conversion_pass.h"
#include "engine/pass/previewed_format.h"
#include "engine/tile/tile_writer.h"

namespace globetile::cli {

namespace {

TileOutcome Failed(std::string failure) {
  TileOutcome outcome;
  outcome.failure = std::move(failure);
  return outcome;
}

// A pair given up because the run was asked to stop counts with the jobs
// that were not started.
TileOutcome FromReport(const ConversionReport& report) {
  TileOutcome outcome;
  outcome.converted = report.completed;
  outcome.skipped = report.stopped;
  outcome.completionMessage = report.completionMessage;
  outcome.objectCount = report.objectCount;
  outcome.warning = report.warning;
  outcome.failure = report.failure;
  return outcome;
}

// A job that found no file descriptor left is tried once more: the workers
// are fitted to the limit on open files, so the shortage is another
// program's or a moment's, and a second try costs one tile. A merged job
// tries each forming of its objects again on its own, as it takes its turn
// once.
template <typename Attempt>
TileOutcome TriedAgainIfShortOfDescriptors(const Attempt& attempt) {
  TileOutcome outcome = attempt();
  if (outcome.converted || !NamesDescriptorShortage(outcome.failure)) return outcome;
  return attempt();
}

void NotePictureLeft(const std::string& firstFilePath, TileOutcome& outcome) {
  const std::string note = PictureLeftBeside(firstFilePath);
  if (note.empty()) return;
  if (!outcome.warning.empty()) outcome.warning += "; ";
  outcome.warning += note;
}

}  // namespace

// A merged job's next job waits for this one's turn, whatever came of it.
TileOutcome JobWork::operator()(std::size_t jobIndex) const {
  const TileJob& job = inputs_.jobs[jobIndex];
  TileOutcome outcome = Work(jobIndex, job);
  if (merged_) merged_->EndTurn(jobIndex, !outcome.empty);
  if (outcome.converted && !Merges(jobIndex) && commandLine_.tool == Tool::kConvert &&
      !commandLine_.plan.preview) {
    NotePictureLeft(DestinationPath(job.outputFileNames[0]), outcome);
  }
  return outcome;
}

// Memory that runs out (ulimit -v, a full machine) fails this job alone: its
// files go as the stack unwinds, and the other jobs go on.
TileOutcome JobWork::Work(std::size_t jobIndex, const TileJob& job) const {
  try {
    if (!job.problem.empty()) return Failed(job.problem);
    return job.origin ? WriteSquare(jobIndex, job) : ConvertTile(jobIndex, job);
  } catch (const std::bad_alloc&) {
    return Failed(std::string(kOutOfMemory));
  }
}

// The merged output forms the objects as often as it needs, each forming
// tried again on its own where it finds no descriptor left; the report is
// that of the last. Polygons and lines that reach a square the merge shares
// are held back at each forming, and those of the kept one go to be joined.
template <typename Conversion>
TileOutcome JobWork::Merge(std::size_t jobIndex, const Conversion& convert) const {
  const bool bands = commandLine_.plan.options.bands != nullptr;
  HeldPolygons held{shapes_.OpenSides(jobIndex), nullptr, {}};
  std::optional<HeldContours> heldContours;
  TileOutcome formed;
  const MergedOutput::Added added = merged_->Add(jobIndex, [&](ObjectTarget& target, bool kept) {
    formed = TriedAgainIfShortOfDescriptors([&] {
      held.polygons.clear();
      if (contourMerge_) heldContours.emplace();
      return FromReport(
          convert(target, bands ? &held : nullptr, heldContours ? &*heldContours : nullptr));
    });
    if (kept && formed.converted) KeepHeld(jobIndex, bands ? &held : nullptr, heldContours);
    return FormedObjects{formed.failure, formed.objectCount};
  });
  if (added.stopped) {
    TileOutcome outcome;
    outcome.skipped = true;
    return outcome;
  }
  if (!added.failure.empty() && formed.converted) return Failed(added.failure);
  return formed;
}

TileOutcome JobWork::ConvertTile(std::size_t jobIndex, const TileJob& job) const {
  const TileConversion conversion{job.tile, job.sourceFolder};
  if (Merges(jobIndex)) {
    return Merge(jobIndex, [&](ObjectTarget& target, HeldPolygons* held,
                               HeldContours* heldContours) {
      return ConvertTileObjects(conversion, commandLine_.plan.options, target, held, heldContours);
    });
  }
  return TriedAgainIfShortOfDescriptors([&] {
    return FromReport(globetile::ConvertTile(conversion, commandLine_.plan, StatusHook()));
  });
}

// Both passes of a merged job hold the same lines: the second's replace
// the first's.
void JobWork::KeepHeld(std::size_t jobIndex, HeldPolygons* held,
                       std::optional<HeldContours>& heldContours) const {
  if (held) shapes_.Add(jobIndex, held->polygons);
  if (heldContours) {
    contourMerge_->Add(inputs_.jobs[jobIndex].tile.kind, jobIndex, std::move(*heldContours));
  }
}

std::string JobWork::DestinationPath(const std::string& fileName) const {
  return PathInFolder(destination_, fileName).string();
}

TileOutcome JobWork::WriteSquare(std::size_t jobIndex, const TileJob& job) const {
  SquareDelivery delivery = feed_.Take(jobIndex);
  if (delivery.stopped) {
    TileOutcome outcome;
    outcome.skipped = true;
    return outcome;
  }
  if (!delivery.band) return Failed(delivery.failure);
  const CutTile square = CutSquare(*delivery.band, job.origin->square, job.tile.kind,
                                   commandLine_.plan.options.nativeGrid);
  delivery.band.reset();
  if (!commandLine_.keepEmpty && !HoldsData(square.values)) {
    TileOutcome outcome;
    outcome.empty = true;
    return outcome;
  }
  if (commandLine_.tool == Tool::kConvert) return ConvertSquare(jobIndex, job, square);
  return TriedAgainIfShortOfDescriptors([&] { return WriteCutTile(jobIndex, job, square.values); });
}

TileOutcome JobWork::WriteCutTile(std::size_t jobIndex, const TileJob& job,
                                  const std::vector<std::int16_t>& values) const {
  const std::string path = DestinationPath(job.outputFileNames[0]);
  KeptGroup replaced;
  if (std::string failure = WriteTileFile(
          path, values, replacements_.KeptFolderFor(job.origin->fileIndex), &replaced);
      !failure.empty()) {
    return Failed(std::move(failure));
  }
  replacements_.Record(jobIndex, std::move(replaced));
  TileOutcome outcome;
  outcome.converted = true;
  outcome.completionMessage = "written as " + path;
  return outcome;
}

TileOutcome JobWork::ConvertSquare(std::size_t jobIndex, const TileJob& job,
                                   const CutTile& square) const {
  if (Merges(jobIndex)) {
    // A source for each forming: the first reads the values to their end.
    return Merge(
        jobIndex, [&](ObjectTarget& target, HeldPolygons* held, HeldContours* heldContours) {
          SquareGridSource source(square);
          return ConvertObjects(source, commandLine_.plan.options, target, held, heldContours);
        });
  }
  return TriedAgainIfShortOfDescriptors([&] {
    SquareGridSource source(square);
    ConversionReport report = ConvertToOutput(source, job.tile, commandLine_.plan, StatusHook(),
                                              replacements_.KeptFolderFor(job.origin->fileIndex));
    replacements_.Record(jobIndex, std::move(report.replaced));
    return FromReport(report);
  });
}

}  // namespace globetile::cli
