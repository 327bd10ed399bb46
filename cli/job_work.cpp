#include "cli/job_work.h"

#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "cli/out_of_memory.h"
#include "engine/files/directory_text.h"
#include "engine/files/file_error.h"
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
// tries each of its passes again on its own, as it claims its room once.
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

// A merged pair's next job waits for this one's turn, whatever came of it.
TileOutcome JobWork::operator()(std::size_t jobIndex) const {
  const TileJob& job = inputs_.jobs[jobIndex];
  TileOutcome outcome = Work(jobIndex, job);
  merged_.Settle(jobIndex, !outcome.empty);
  if (outcome.converted && !merged_.Merges(jobIndex) && commandLine_.tool == Tool::kConvert &&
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

namespace {

// Counts what it is given: the size of a text, without keeping it.
class ByteCount : public ByteDestination {
 public:
  int Write(std::span<const char> bytes) override {
    count += bytes.size();
    return 0;
  }
  std::uint64_t count = 0;
};

std::string FlushFailure(OutputBuffer& buffer, const std::string& path) {
  return buffer.Flush() ? std::string() : FileErrorText("Cannot write", path, buffer.ErrorNumber());
}

}  // namespace

// The objects are formed twice: once only to count their bytes, so that the
// job can claim its room in the merged pair in its turn, then into that room
// at once, so that memory holds no square's text. Polygons that reach a
// square the merge shares are held back each time, and those of the second
// pass go to be joined.
template <typename Conversion>
TileOutcome JobWork::Merge(std::size_t jobIndex, const Conversion& convertHeld) const {
  HeldPolygons held{shapes_.OpenSides(jobIndex), nullptr, {}};
  HeldPolygons* holding = commandLine_.plan.options.bands ? &held : nullptr;
  const auto convert = [&](OutputBuffer& mif, OutputBuffer& mid, PixelRows* pictureRows) {
    held.polygons.clear();
    return convertHeld(mif, mid, pictureRows, holding);
  };
  TileOutcome outcome = MergeObjects(jobIndex, convert);
  if (outcome.converted && holding) shapes_.Add(jobIndex, held.polygons);
  return outcome;
}

template <typename Conversion>
TileOutcome JobWork::MergeObjects(std::size_t jobIndex, const Conversion& convert) const {
  ByteCount mifBytes;
  ByteCount midBytes;
  const TileOutcome counted = TriedAgainIfShortOfDescriptors([&] {
    mifBytes.count = 0;
    midBytes.count = 0;
    OutputBuffer mif(mifBytes);
    OutputBuffer mid(midBytes);
    TileOutcome outcome = FromReport(convert(mif, mid, nullptr));
    mif.Flush();
    mid.Flush();
    return outcome;
  });
  if (!counted.converted) return counted;
  MergedPairs::Room room = merged_.Claim(jobIndex, mifBytes.count, midBytes.count);
  TileOutcome outcome;
  if (room.stopped) {
    outcome.skipped = true;
    return outcome;
  }
  try {
    outcome =
        room.failure.empty()
            ? TriedAgainIfShortOfDescriptors([&] { return WriteIntoRoom(jobIndex, room, convert); })
            : Failed(room.failure);
  } catch (const std::bad_alloc&) {
    outcome = Failed(std::string(kOutOfMemory));
  }
  merged_.Finished(jobIndex, outcome.failure, outcome.objectCount);
  return outcome;
}

template <typename Conversion>
TileOutcome JobWork::WriteIntoRoom(std::size_t jobIndex, MergedPairs::Room& room,
                                   const Conversion& convert) const {
  const std::unique_ptr<PixelRows> pictureRows = merged_.PictureRows(jobIndex);
  room.mif->Rewind();
  room.mid->Rewind();
  OutputBuffer mif(*room.mif);
  OutputBuffer mid(*room.mid);
  TileOutcome outcome = FromReport(convert(mif, mid, pictureRows.get()));
  if (!outcome.converted) return outcome;
  if (std::string failure = FlushFailure(mif, room.mifPath); !failure.empty()) {
    return Failed(std::move(failure));
  }
  if (std::string failure = FlushFailure(mid, room.midPath); !failure.empty()) {
    return Failed(std::move(failure));
  }
  // Both passes read the same values, unless the tile changed in between.
  if (!room.mif->Filled() || !room.mid->Filled()) {
    return Failed("The tile changed while it was converted; " + room.mifPath +
                  " would not hold it");
  }
  return outcome;
}

TileOutcome JobWork::ConvertTile(std::size_t jobIndex, const TileJob& job) const {
  const TileConversion conversion{job.tile, job.sourceFolder};
  if (merged_.Merges(jobIndex)) {
    return Merge(jobIndex, [&](OutputBuffer& mif, OutputBuffer& mid, PixelRows* pictureRows,
                               HeldPolygons* held) {
      return HoldingContours(jobIndex, [&](HeldContours* heldContours) {
        return ConvertTileObjects(conversion, commandLine_.plan, mif, mid, pictureRows, held,
                                  heldContours);
      });
    });
  }
  return TriedAgainIfShortOfDescriptors([&] {
    return FromReport(globetile::ConvertTile(conversion, commandLine_.plan, StatusHook()));
  });
}

// Both passes of a merged job hold the same lines: the second's replace
// the first's.
template <typename Conversion>
ConversionReport JobWork::HoldingContours(std::size_t jobIndex, const Conversion& convert) const {
  if (!contourMerge_) return convert(nullptr);
  HeldContours held;
  ConversionReport report = convert(&held);
  if (report.completed) {
    contourMerge_->Add(inputs_.jobs[jobIndex].tile.kind, jobIndex, std::move(held));
  }
  return report;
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
  if (merged_.Merges(jobIndex)) {
    // A source for each pass: the first reads the values to their end.
    return Merge(jobIndex, [&](OutputBuffer& mif, OutputBuffer& mid, PixelRows* pictureRows,
                               HeldPolygons* held) {
      SquareGridSource source(square);
      return HoldingContours(jobIndex, [&](HeldContours* heldContours) {
        return ConvertObjects(source, commandLine_.plan, mif, mid, pictureRows, held, heldContours);
      });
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
