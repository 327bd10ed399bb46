#include "engine/pass/conversion_pass.h"

#include <optional>

#include "engine/common/directory_text.h"
#include "engine/common/folder_lock.h"
#include "engine/common/pair_commit.h"
#include "engine/common/pending_output_file.h"
#include "engine/common/text_output.h"
#include "engine/mif/mif_writer.h"
#include "engine/mif/number_text.h"
#include "engine/pass/pair_text.h"
#include "engine/pass/preview_files.h"
#include "engine/pass/settings_grid.h"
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

ConversionReport Failure(std::string failure) {
  ConversionReport report;
  report.failure = std::move(failure);
  return report;
}

ConversionReport LockRefusal(const FolderLock& lock) {
  ConversionReport report = Failure(lock.Failure());
  report.stopped = lock.Stopped();
  return report;
}

// Both files are finished before either is committed, so a write error keeps
// any existing pair whole; the commit puts them in place together (see
// CommitPair), under the folder's lock, so that another process committing
// the same pair does not interleave its steps with ours; the conversions
// themselves run unlocked. A pair whose lock cannot be had is not committed.
// Returns a report without failure once the pair is committed. A preview
// goes in place after its pair, under the same lock.
ConversionReport FinishAndCommit(PendingOutputFile& mif, PendingOutputFile& mid, KeptFolder* kept,
                                 KeptGroup& replaced, PreviewFiles* preview) {
  if (!mif.Finish()) return Failure(mif.Error());
  if (!mid.Finish()) return Failure(mid.Error());
  if (preview && !preview->Finish()) return Failure(preview->Error());
  const FolderLock lock(FolderOf(mif.FinalPath()));
  if (!lock.Failure().empty()) return LockRefusal(lock);
  if (std::string failure = CommitPair(mif, mid, kept, replaced); !failure.empty()) {
    return Failure(std::move(failure));
  }
  if (preview && !preview->Commit()) return Failure(preview->Error());
  return {};
}

ConversionReport CompletedReport(const TileGrid& grid, int objectCount) {
  ConversionReport report;
  report.completed = true;
  report.valueCount = grid.valueCount;
  report.objectCount = objectCount;
  report.completionMessage = CompletionMessage(grid.valueCount, objectCount);
  return report;
}

}  // namespace

std::string CompletionMessage(int valueCount, int objectCount) {
  return "Processing completed. " + NumberText(valueCount) + " values were transformed into " +
         NumberText(objectCount) + " objects";
}

namespace {

// The tile that `settings` names, read and handed to `convert`, whose
// report gets the tile's length warning when it completes.
template <typename Conversion>
ConversionReport ConvertTileFile(ConversionSettings& settings, const Conversion& convert) {
  AppendSeparatorIfMissing(settings.sourceDirectory);
  const std::string tilePath = settings.sourceDirectory + settings.tileFileName;
  const TileGrid grid = TileGridOf(settings);
  TileReader tile(tilePath, grid.byteSize);
  if (!tile.IsOpen()) return Failure(tile.Error());
  ConversionReport report = convert(tile);
  if (report.completed) report.warning = LengthWarning(tile, grid);
  return report;
}

}  // namespace

ConversionReport ConversionPass(ConversionSettings& settings, const std::string& mifFileName,
                                const std::string& midFileName, const StatusHook& statusHook) {
  AppendSeparatorIfMissing(settings.destinationDirectory);
  const std::string midPath = settings.destinationDirectory + midFileName;
  const std::string mifPath = settings.destinationDirectory + mifFileName;
  return ConvertTileFile(settings, [&](TileReader& tile) {
    return ConvertToPair(tile, settings, mifPath, midPath, statusHook);
  });
}

ConversionReport ConvertObjects(GridValueSource& source, const ConversionSettings& settings,
                                OutputBuffer& mif, OutputBuffer& mid, ObjectSink* alsoTo) {
  const int objectCount = WritePairObjects(source, settings, mif, mid, alsoTo);
  if (std::string failure = source.Failure(); !failure.empty()) return Failure(std::move(failure));
  return CompletedReport(TileGridOf(settings), objectCount);
}

ConversionReport ConvertTileObjects(ConversionSettings& settings, OutputBuffer& mif,
                                    OutputBuffer& mid, ObjectSink* alsoTo) {
  return ConvertTileFile(
      settings, [&](TileReader& tile) { return ConvertObjects(tile, settings, mif, mid, alsoTo); });
}

std::string PairHeader(std::string_view dataKind) {
  TextOutput mif;
  TextOutput mid;
  MifMidWriter(mif.Buffer(), mid.Buffer()).WriteMifHeader(dataKind);
  return mif.Text();
}

ConversionReport ConvertToPair(GridValueSource& source, const ConversionSettings& settings,
                               const std::string& mifPath, const std::string& midPath,
                               const StatusHook& statusHook, KeptFolder* kept) {
  PendingOutputFile mif(mifPath);
  if (!mif.IsOpen()) return Failure(mif.Error());
  PendingOutputFile mid(midPath);
  if (!mid.IsOpen()) return Failure(mid.Error());

  std::optional<PreviewFiles> preview;
  if (settings.map.preview) {
    preview.emplace(mifPath, settings);
    if (!preview->IsOpen()) return Failure(preview->Error());
  }

  if (statusHook) statusHook(std::string(kProcessingUnderWay));
  const int objectCount = WritePairText(source, settings, mif.Output(), mid.Output(),
                                        preview ? &preview->Painter() : nullptr);
  if (std::string failure = source.Failure(); !failure.empty()) return Failure(std::move(failure));
  KeptGroup replaced;
  if (ConversionReport failed =
          FinishAndCommit(mif, mid, kept, replaced, preview ? &*preview : nullptr);
      !failed.failure.empty()) {
    return failed;
  }

  ConversionReport report = CompletedReport(TileGridOf(settings), objectCount);
  report.replaced = std::move(replaced);
  if (statusHook) statusHook(report.completionMessage);
  return report;
}

}  // namespace globetile
