/*
 * Takes a grid of values from its source to finished output files. ConversionPass turns the
 * windows' record into a conversion and a plan, ConvertTile chooses between a square in a file of
 * squares and a tile file, and ConvertToOutput opens the output, converts, checks for read errors
 * and commits. ConvertObjects runs the same conversion into a target the caller owns and commits
 * nothing. Errors travel as text in the report: an empty failure lets the next step go on.
 */
#include "engine/pass/conversion_pass.h"

#include "engine/files/directory_text.h"
#include "engine/files/folder_lock.h"
#include "engine/mif/mif_pair_format.h"
#include "engine/mif/number_text.h"
#include "engine/pass/grid_conversion.h"
#include "engine/pass/settings_record.h"
#include "engine/pass/square_file_pass.h"
#include "engine/tile/tile_reader.h"

namespace globetile {

namespace {

std::string LengthWarning(const TileReader& tile) {
  // The count comes from the grid, not the file: a grid of 120 by 120 expects 14,400 values, so a
  // file holding 14,000 gets the first warning with both numbers.
  const std::int64_t expected = tile.Grid().ValueCount();
  if (tile.ValuesHeld() < expected) {
    return "Warning: the tile file holds only " + std::to_string(tile.ValuesHeld()) + " of the " +
           std::to_string(expected) + " values expected; the rest were taken as missing (-32767).";
  }
  if (tile.IsLongerThanExpected()) {
    return "Warning: the tile file is longer than expected; only its first " +
           std::to_string(expected) + " values were read.";
  }
  return {};
}

ConversionReport LockRefusal(const FolderLock& lock) {
  ConversionReport report = FailedReport(lock.Failure());
  // Lets a caller tell a requested stop from a lock that could not be had, since both arrive with
  // a failure text.
  report.stopped = lock.Stopped();
  return report;
}

// Every file is finished before any is committed, so a write error keeps
// whatever stood there whole; the commit puts them in place together, under
// the folder's lock, so that another process committing the same files does
// not interleave its steps with ours; the conversions themselves run
// unlocked. Files whose lock cannot be had are not committed. Returns a
// report without failure once they are committed.
ConversionReport FinishAndCommit(PendingOutput& output, const std::filesystem::path& folder,
                                 KeptFolder* kept, KeptGroup& replaced) {
  if (std::string failure = output.Finish(); !failure.empty())
    return FailedReport(std::move(failure));
  // The lock is held by this object until the function returns, so it covers the whole commit and
  // is released on each way out.
  const FolderLock lock(FolderOfFilesIn(folder));
  if (!lock.Failure().empty()) return LockRefusal(lock);
  if (std::string failure = output.Commit(kept, replaced, {}); !failure.empty()) {
    return FailedReport(std::move(failure));
  }
  // The completed flag is still false in this report, so callers must test the failure text
  // instead.
  return {};
}

// The values counted are those the conversion took: with a box, those
// inside it.
ConversionReport CompletedReport(const GridDescription& grid, const ConversionOptions& options,
                                 int objectCount) {
  ConversionReport report;
  report.completed = true;
  // Counted from the window alone, so missing values and sea values that produced no object are
  // included.
  report.valueCount = ConvertedWindow(grid, options).ValueCount();
  report.objectCount = objectCount;
  report.completionMessage = CompletionMessage(report.valueCount, objectCount);
  return report;
}

std::string TilePathOf(const TileConversion& conversion) {
  return PathInFolder(conversion.sourceFolder, conversion.tile.fileName).string();
}

// The tile file of `conversion`, at `tilePath`, read in the grid its name
// gives (the native grid is GLOBE 1.0's, not a tile's) and handed to
// `convert`; the report gets the tile's length warning when it completes.
template <typename Conversion>
ConversionReport ConvertTileFile(const TileConversion& conversion, const std::string& tilePath,
                                 const Conversion& convert) {
  TileReader tile(tilePath, GridOf(conversion.tile));
  if (!tile.IsOpen()) return FailedReport(tile.Failure());
  ConversionReport report = convert(tile);
  // Asked only after the conversion, and only when it completed; a failed report already carries
  // its own reason.
  if (report.completed) report.warning = LengthWarning(tile);
  return report;
}

}  // namespace

ConversionReport FailedReport(std::string failure) {
  ConversionReport report;
  report.failure = std::move(failure);
  return report;
}

std::string CompletionMessage(int valueCount, int objectCount) {
  return "Processing completed. " + NumberText(valueCount) + " values were transformed into " +
         NumberText(objectCount) + " objects";
}

ConversionReport ConvertTile(const TileConversion& conversion, const RunPlan& plan,
                             const StatusHook& statusHook) {
  const std::string tilePath = TilePathOf(conversion);
  // This test comes first because a file of squares must not be read as a tile; an empty result
  // means the ordinary tile path is taken.
  if (const std::optional<SquareInFile> square = ReadSquareInFile(tilePath)) {
    return ConvertSquareInFile(*square, plan, statusHook);
  }
  return ConvertTileFile(conversion, tilePath, [&](TileReader& tile) {
    // No kept folder is passed, so the report's replaced group stays empty on this path.
    return ConvertToOutput(tile, conversion.tile, plan, statusHook);
  });
}

ConversionReport ConvertObjects(GridValueSource& source, const ConversionOptions& options,
                                ObjectTarget& target, HeldPolygons* held,
                                HeldContours* heldContours) {
  // Checked before the target is asked for a sink, so a refused conversion leaves the target
  // untouched.
  if (std::string problem = ConversionProblem(source.Grid(), options); !problem.empty()) {
    return FailedReport(std::move(problem));
  }
  ObjectSink& sink = target.SinkFor(source.Grid());
  // Must be set before ConvertGrid, which paints the held polygons and lines through alsoTo while
  // it sets them aside.
  if (held) held->alsoTo = target.PictureSink();
  if (heldContours) heldContours->alsoTo = target.PictureSink();
  // Polygons set aside in held are not in this count; whoever joins them later has to count them.
  const int objectCount = ConvertGrid(source, options, sink, held, heldContours);
  // ConvertGrid returns a count even after a failed read, so the source is asked separately. By
  // then the sink may already have taken objects.
  if (std::string failure = source.Failure(); !failure.empty())
    return FailedReport(std::move(failure));
  return CompletedReport(source.Grid(), options, objectCount);
}

ConversionReport ConvertTileObjects(const TileConversion& conversion,
                                    const ConversionOptions& options, ObjectTarget& target,
                                    HeldPolygons* held, HeldContours* heldContours) {
  return ConvertTileFile(conversion, TilePathOf(conversion), [&](TileReader& tile) {
    return ConvertObjects(tile, options, target, held, heldContours);
  });
}

ConversionReport ConvertToOutput(GridValueSource& source, const TileName& tile, const RunPlan& plan,
                                 const StatusHook& statusHook, KeptFolder* kept) {
  const GridDescription& grid = source.Grid();
  const ConversionOptions& options = plan.options;
  // Bands asked of a grid whose values lie on nodes are refused here, before any output file is
  // created.
  if (std::string problem = ConversionProblem(grid, options); !problem.empty()) {
    return FailedReport(std::move(problem));
  }
  std::string openFailure;
  const std::unique_ptr<PendingOutput> output =
      plan.Format().Open(tile, grid, plan.destination, openFailure);
  if (!output) return FailedReport(std::move(openFailure));

  // Sent only once the output is open, so a caller that sees this status knows the files could be
  // created.
  if (statusHook) statusHook(std::string(kProcessingUnderWay));
  const int objectCount = ConvertGrid(source, options, output->Sink());
  // Has to come before the commit, or objects made from an incomplete read would replace the older
  // files.
  if (std::string failure = source.Failure(); !failure.empty())
    return FailedReport(std::move(failure));
  KeptGroup replaced;
  // On failure the function returns without the second status call, and the output is destroyed
  // with its pointer.
  if (ConversionReport failed = FinishAndCommit(*output, plan.destination, kept, replaced);
      !failed.failure.empty()) {
    return failed;
  }

  // Built only now, because CompletedReport sets the completed flag, which must not be seen before
  // the files are in place.
  ConversionReport report = CompletedReport(grid, options, objectCount);
  report.replaced = std::move(replaced);
  if (statusHook) statusHook(report.completionMessage);
  return report;
}

ConversionReport ConversionPass(ConversionSettings& settings, const StatusHook& statusHook) {
  // Both fields are changed in the caller's own record, and before TileConversionOf and PlanOf
  // read it.
  AppendSeparatorIfMissing(settings.destinationDirectory);
  AppendSeparatorIfMissing(settings.sourceDirectory);
  return ConvertTile(TileConversionOf(settings), PlanOf(settings), statusHook);
}

}  // namespace globetile
