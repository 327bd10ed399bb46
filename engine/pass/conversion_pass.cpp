#include "engine/pass/conversion_pass.h"

#include "engine/files/directory_text.h"
#include "engine/files/folder_lock.h"
#include "engine/files/text_output.h"
#include "engine/mif/mif_pair_format.h"
#include "engine/mif/mif_writer.h"
#include "engine/mif/number_text.h"
#include "engine/pass/converted_grid.h"
#include "engine/pass/grid_conversion.h"
#include "engine/pass/pair_text.h"
#include "engine/pass/settings_record.h"
#include "engine/pass/square_file_pass.h"
#include "engine/tile/tile_reader.h"

namespace globetile {

namespace {

std::string LengthWarning(const TileReader& tile, const TileGrid& grid) {
  if (tile.ValuesHeld() < grid.valueCount) {
    return "Warning: the tile file holds only " + std::to_string(tile.ValuesHeld()) + " of the " +
           std::to_string(grid.valueCount) +
           " values expected; the rest were taken as missing (-32767).";
  }
  if (tile.IsLongerThanExpected()) {
    return "Warning: the tile file is longer than expected; only its first " +
           std::to_string(grid.valueCount) + " values were read.";
  }
  return {};
}

ConversionReport LockRefusal(const FolderLock& lock) {
  ConversionReport report = FailedReport(lock.Failure());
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
  const FolderLock lock(FolderOfFilesIn(folder));
  if (!lock.Failure().empty()) return LockRefusal(lock);
  if (std::string failure = output.Commit(kept, replaced, {}); !failure.empty()) {
    return FailedReport(std::move(failure));
  }
  return {};
}

// The values counted are those the conversion took: with a box, those
// inside it.
ConversionReport CompletedReport(const TileGrid& grid, const TileName& tile,
                                 const ConversionOptions& options, int objectCount) {
  ConversionReport report;
  report.completed = true;
  report.valueCount = ConvertedWindow(grid, tile, options).ValueCount();
  report.objectCount = objectCount;
  report.completionMessage = CompletionMessage(report.valueCount, objectCount);
  return report;
}

std::string TilePathOf(const TileConversion& conversion) {
  return PathInFolder(conversion.sourceFolder, conversion.tile.fileName).string();
}

// The tile file of `conversion`, at `tilePath`, read and handed to
// `convert` with the options a tile takes (its grid is the one it was cut
// in, whatever the native grid says); the report gets the tile's length
// warning when it completes.
template <typename Conversion>
ConversionReport ConvertTileFile(const TileConversion& conversion, const std::string& tilePath,
                                 ConversionOptions options, const Conversion& convert) {
  options.nativeGrid = false;
  const TileGrid grid = GridOf(conversion.tile);
  TileReader tile(tilePath, grid.byteSize);
  if (!tile.IsOpen()) return FailedReport(tile.Failure());
  ConversionReport report = convert(tile, options);
  if (report.completed) report.warning = LengthWarning(tile, grid);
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

ConversionReport ConvertTile(const TileConversion& conversion, const ConversionOptions& options,
                             const OutputFormat& format, const StatusHook& statusHook) {
  const std::string tilePath = TilePathOf(conversion);
  if (const std::optional<SquareInFile> square = ReadSquareInFile(tilePath)) {
    return ConvertSquareInFile(*square, options, format, conversion.destinationFolder, statusHook);
  }
  return ConvertTileFile(conversion, tilePath, options,
                         [&](TileReader& tile, const ConversionOptions& own) {
                           return ConvertToOutput(tile, conversion.tile, own, format,
                                                  conversion.destinationFolder, statusHook);
                         });
}

ConversionReport ConvertObjects(GridValueSource& source, const TileName& tile,
                                const ConversionOptions& options, const ValueColours* palette,
                                OutputBuffer& mif, OutputBuffer& mid, ObjectSink* alsoTo,
                                HeldPolygons* held, HeldContours* heldContours) {
  if (std::string problem = ConversionProblem(tile, options); !problem.empty()) {
    return FailedReport(std::move(problem));
  }
  const int objectCount =
      WritePairObjects(source, tile, options, palette, mif, mid, alsoTo, held, heldContours);
  if (std::string failure = source.Failure(); !failure.empty())
    return FailedReport(std::move(failure));
  return CompletedReport(ConvertedGridOf(tile, options), tile, options, objectCount);
}

ConversionReport ConvertTileObjects(const TileConversion& conversion,
                                    const ConversionOptions& options, const ValueColours* palette,
                                    OutputBuffer& mif, OutputBuffer& mid, ObjectSink* alsoTo,
                                    HeldPolygons* held, HeldContours* heldContours) {
  return ConvertTileFile(conversion, TilePathOf(conversion), options,
                         [&](TileReader& tile, const ConversionOptions& own) {
                           return ConvertObjects(tile, conversion.tile, own, palette, mif, mid,
                                                 alsoTo, held, heldContours);
                         });
}

std::string PairHeader(TileKind kind, const ObjectLayer* layer) {
  TextOutput mif;
  TextOutput mid;
  MifMidWriter(mif.Buffer(), mid.Buffer()).WriteMifHeader(kind, layer);
  return mif.Text();
}

ConversionReport ConvertToOutput(GridValueSource& source, const TileName& tile,
                                 const ConversionOptions& options, const OutputFormat& format,
                                 const std::filesystem::path& destinationFolder,
                                 const StatusHook& statusHook, KeptFolder* kept) {
  if (std::string problem = ConversionProblem(tile, options); !problem.empty()) {
    return FailedReport(std::move(problem));
  }
  const TileGrid grid = ConvertedGridOf(tile, options);
  std::string openFailure;
  const std::unique_ptr<PendingOutput> output =
      format.Open(tile, grid, destinationFolder, openFailure);
  if (!output) return FailedReport(std::move(openFailure));

  if (statusHook) statusHook(std::string(kProcessingUnderWay));
  const int objectCount = ConvertGrid(source, grid, tile, options, output->Sink());
  if (std::string failure = source.Failure(); !failure.empty())
    return FailedReport(std::move(failure));
  KeptGroup replaced;
  if (ConversionReport failed = FinishAndCommit(*output, destinationFolder, kept, replaced);
      !failed.failure.empty()) {
    return failed;
  }

  ConversionReport report = CompletedReport(grid, tile, options, objectCount);
  report.replaced = std::move(replaced);
  if (statusHook) statusHook(report.completionMessage);
  return report;
}

ConversionReport ConversionPass(ConversionSettings& settings, const StatusHook& statusHook) {
  AppendSeparatorIfMissing(settings.destinationDirectory);
  AppendSeparatorIfMissing(settings.sourceDirectory);
  return ConvertTile(TileConversionOf(settings), OptionsOf(settings), MifPair(), statusHook);
}

}  // namespace globetile
