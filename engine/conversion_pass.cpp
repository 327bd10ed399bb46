/*
 * Turns one tile of 16-bit values into a MIF/MID pair and reports the outcome. ConversionPass
 * opens the tile and both pending outputs, writes the header, then hands the reader to
 * ConvertNodes or ConvertCells, which take the values strictly in sequence, one per grid position,
 * row by row from the north-west corner. Nothing reaches the final names until the reader has been
 * closed and shows no failure; a return before that drops the pending files uncommitted. Failures
 * travel as text, and an empty string from FinishAndCommit means success.
 */
#include "conversion_pass.h"

#include <cstdint>

#include "data_kind.h"
#include "directory_text.h"
#include "grid_geometry.h"
#include "horizontal_fusion.h"
#include "mif_writer.h"
#include "number_text.h"
#include "pending_output_file.h"
#include "tile_grid.h"
#include "tile_reader.h"

namespace globetile {

namespace {

// Zero is not above sea level: with aboveSeaLevelOnly set, 0 and -5 are both left out, without it
// both are kept. A missing value is left out either way.
bool IsIncluded(std::int16_t value, bool aboveSeaLevelOnly) {
  if (value > 0) return true;
  if (value == kMissingValue) return false;
  return !aboveSeaLevelOnly;
}

// One rectangle per included cell, or with fusion one per run of equal cells.
int ConvertCells(TileReader& tile, const TileGrid& grid, const ConversionSettings& settings,
                 MifMidWriter& writer) {
  const bool fused = settings.fuseEqualCells == 1;
  const bool aboveSeaLevelOnly = settings.aboveSeaLevelOnly == 1;
  const double longitude = settings.tileLongitude;
  const double latitude = settings.tileLatitude;
  const int columnsPerRow = grid.columnsPerRow;
  CellLoopState state(writer, longitude, columnsPerRow);

  const auto firstOfRow = [&](std::int16_t value) {
    if (fused) {
      StartRun(state, value);
    } else if (IsIncluded(value, aboveSeaLevelOnly)) {
      WriteCell(state, value);
    }
  };

  // The first cell is handled before the loop, which therefore starts at position 2. Its edges
  // must be in place before firstOfRow, since WriteCell is given only the state and the value.
  int column = 1;
  int row = 1;
  state.y1 = TileNorthEdge(latitude);
  state.x1 = longitude;
  state.y2 = RowSouthEdge(latitude, row);
  state.x2 = CellEastEdge(longitude, 1, columnsPerRow);
  firstOfRow(tile.NextValue());

  for (int position = 2; position <= grid.valueCount; ++position) {
    ++column;
    // With 4 columns per row, position 5 makes column 5, which wraps to column 1 of row 2. The
    // open run is closed first, while the state still holds the old row's edges, so no run spans
    // two rows.
    if (column > columnsPerRow) {
      if (fused) CloseRun(state);
      column = 1;
      ++row;
      // The old south edge becomes the new north edge, so neighbouring rows share exactly the same
      // number.
      state.y1 = state.y2;
      state.x1 = longitude;
      state.y2 = RowSouthEdge(latitude, row);
      state.x2 = CellEastEdge(longitude, 1, columnsPerRow);
      firstOfRow(tile.NextValue());
      continue;
    }
    const std::int16_t value = tile.NextValue();
    if (fused) {
      AddToRun(state, column, value);
      continue;
    }
    // The edges move on even for a cell that is left out, so that the next one starts where it
    // should.
    state.x1 = state.x2;
    state.x2 = CellEastEdge(longitude, column, columnsPerRow);
    if (IsIncluded(value, aboveSeaLevelOnly)) WriteCell(state, value);
  }
  // No row change follows the last value, so its run is still open here.
  if (fused) CloseRun(state);
  return state.objectCount;
}

// One point per included node; positions are accumulated along the row and
// from row to row.
int ConvertNodes(TileReader& tile, const TileGrid& grid, const ConversionSettings& settings,
                 MifMidWriter& writer) {
  const bool aboveSeaLevelOnly = settings.aboveSeaLevelOnly == 1;
  const double step = NodeStep(grid.columnsPerRow);
  int objectCount = 0;
  const auto visit = [&](double x, double y, std::int16_t value) {
    if (!IsIncluded(value, aboveSeaLevelOnly)) return;
    writer.WriteNodeObject(x, y, value);
    ++objectCount;
  };

  int column = 1;
  double y = TileNorthEdge(settings.tileLatitude);
  double x = settings.tileLongitude;
  visit(x, y, tile.NextValue());
  for (int position = 2; position <= grid.valueCount; ++position) {
    ++column;
    // At a row's end this step is discarded by the reset of x below: with 3 columns, position 4
    // gives column 4, then column 1 one kRowHeight further south.
    x += step;
    if (column > grid.columnsPerRow) {
      column = 1;
      y -= kRowHeight;
      x = settings.tileLongitude;
    }
    visit(x, y, tile.NextValue());
  }
  return objectCount;
}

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

// Both files are finished before either is renamed, so a write error keeps
// any existing pair whole; should the second rename fail, the first is
// undone, so that a new geometry file never stands beside other attributes.
std::string FinishAndCommit(PendingOutputFile& mif, PendingOutputFile& mid) {
  if (!mif.Finish()) return mif.Error();
  if (!mid.Finish()) return mid.Error();
  // Only the first rename needs a way back, since nothing that could fail follows the second.
  if (!mif.CommitRevertibly()) return mif.Error();
  if (!mid.Commit()) {
    mif.Revert();
    return mid.Error();
  }
  return {};
}

}  // namespace

std::string CompletionMessage(int valueCount, int objectCount) {
  return "Processing completed. " + NumberText(valueCount) + " values were transformed into " +
         NumberText(objectCount) + " objects";
}

ConversionReport ConversionPass(ConversionSettings& settings, const std::string& mifFileName,
                                const std::string& midFileName, const StatusHook& statusHook) {
  // This changes the caller's settings: both directories keep the separator added here, and an
  // empty one becomes the root.
  AppendSeparatorIfMissing(settings.destinationDirectory);
  const std::string midPath = settings.destinationDirectory + midFileName;
  const std::string mifPath = settings.destinationDirectory + mifFileName;
  AppendSeparatorIfMissing(settings.sourceDirectory);
  const std::string tilePath = settings.sourceDirectory + settings.tileFileName;

  const TileGrid grid = TileGridOf(settings);
  // The tile comes first, so that one that cannot be opened ends the pass before any output is
  // created.
  TileReader tile(tilePath, grid.byteSize);
  if (!tile.IsOpen()) return Failure(tile.Error());
  PendingOutputFile mif(mifPath);
  if (!mif.IsOpen()) return Failure(mif.Error());
  PendingOutputFile mid(midPath);
  if (!mid.IsOpen()) return Failure(mid.Error());

  MifMidWriter writer(mif.Stream(), mid.Stream());
  writer.WriteMifHeader(settings.dataKind);
  if (statusHook) statusHook(std::string(kProcessingUnderWay));

  const int objectCount = IsNodeKind(settings.dataKind)
                              ? ConvertNodes(tile, grid, settings, writer)
                              : ConvertCells(tile, grid, settings, writer);
  tile.Close();
  if (tile.Failed()) return Failure(tile.Error());
  if (std::string failure = FinishAndCommit(mif, mid); !failure.empty()) {
    return Failure(std::move(failure));
  }

  ConversionReport report;
  report.completed = true;
  report.warning = LengthWarning(tile, grid);
  report.valueCount = grid.valueCount;
  report.objectCount = objectCount;
  report.completionMessage = CompletionMessage(grid.valueCount, objectCount);
  if (statusHook) statusHook(report.completionMessage);
  return report;
}

}  // namespace globetile
