/*
 * Traces the contour lines of one square and writes them as a MIF/MID pair, with a picture, world
 * file and auxiliary file when the run previews. MakeContourRun prepares what does not depend on
 * the square, and ConvertContours does the work: it opens the files, traces, checks the source for
 * read errors, writes, draws, finishes and commits. A failure at one of the earlier steps returns
 * before the commit is reached. The helpers for names, regions and places depend only on their
 * arguments.
 */
#include "engine/pass/contour_pass.h"

#include <optional>
#include <utility>

#include "engine/files/directory_text.h"
#include "engine/files/pair_commit.h"
#include "engine/files/pending_output_file.h"
#include "engine/pass/converted_grid.h"
#include "engine/pass/grid_conversion.h"
#include "engine/preview/auxiliary_file.h"
#include "engine/preview/contour_picture.h"
#include "engine/preview/png_row_writer.h"
#include "engine/preview/preview_painter.h"
#include "engine/preview/world_file.h"
#include "engine/shapes/index_contours.h"
#include "engine/tile/grid_geometry.h"

namespace globetile {

namespace {

constexpr Rgba kBlack{0, 0, 0, 255};

// `name` with its extension, the last four characters, replaced.
std::string WithExtension(const std::string& name, const char* extension) {
  // The extension has to be a dot and three characters: E006N45a.mif with -contours.mif becomes
  // E006N45a-contours.mif.
  return name.substr(0, name.size() - 4) + extension;
}

// The files of one square's contour pair, and of its picture where asked.
class ContourFiles {
 public:
  ContourFiles(const std::filesystem::path& folder, const OutputNames& names, bool preview)
      : mif_(PathInFolder(folder, names.mifFileName).string()),
        mid_(PathInFolder(folder, names.midFileName).string()) {
    // Without a preview the three optionals stay empty, which is what Previews and All test.
    if (!preview) return;
    const std::string png = WithExtension(names.mifFileName, ".png");
    png_.emplace(PathInFolder(folder, png).string());
    world_.emplace(PathInFolder(folder, WithExtension(names.mifFileName, ".pgw")).string());
    auxiliary_.emplace(AuxiliaryFilePath(PathInFolder(folder, png).string()));
  }

  // "" once every file is open, else why the first that is not failed.
  std::string Failure() const {
    // All lists the pair before the picture's files, so when several fail to open, the pair's
    // error is the one reported.
    for (const PendingOutputFile* file : All()) {
      if (!file->IsOpen()) return file->Error();
    }
    return {};
  }

  OutputBuffer& Mif() { return mif_.Output(); }
  OutputBuffer& Mid() { return mid_.Output(); }
  bool Previews() const { return png_.has_value(); }
  // This accessor and the next two dereference an optional, so they may be called only when
  // Previews is true.
  PendingOutputFile& Png() { return *png_; }
  PendingOutputFile& World() { return *world_; }
  PendingOutputFile& Auxiliary() { return *auxiliary_; }

  std::string Finish() {
    // Stops at the first error and leaves the later files unfinished, so Commit must not follow a
    // reason returned here.
    for (PendingOutputFile* file : All()) {
      if (!file->Finish()) return file->Error();
    }
    return {};
  }

  std::string Commit(KeptFolder* kept, KeptGroup& replaced) {
    std::vector<PendingOutputFile*> beside;
    // The picture's files go into the same commit as the pair, so the picture and the lines it
    // shows are replaced together.
    if (Previews()) beside = {&*png_, &*world_, &*auxiliary_};
    return CommitPair(mif_, mid_, beside, kept, replaced);
  }

 private:
  std::vector<PendingOutputFile*> All() const {
    std::vector<PendingOutputFile*> files{&mif_, &mid_};
    if (png_) files.insert(files.end(), {&*png_, &*world_, &*auxiliary_});
    return files;
  }

  // Mutable because All is const, so that Failure can use it, yet it hands out pointers through
  // which Finish changes the files.
  mutable PendingOutputFile mif_;
  mutable PendingOutputFile mid_;
  mutable std::optional<PendingOutputFile> png_;
  mutable std::optional<PendingOutputFile> world_;
  mutable std::optional<PendingOutputFile> auxiliary_;
};

// The square's picture: its lines one pixel wide, placed by its world file.
std::string DrawPicture(ContourFiles& files, const std::vector<ContourLine>& lines,
                        const ContourRegion& region, const TileName& tile, const ContourRun& run) {
  // The picture covers one square, which is one degree each way, so its width and height are both
  // the pixels per degree.
  PngRowWriter writer(files.Png().Output(), kPreviewPixelsPerDegree, kPreviewPixelsPerDegree);
  std::vector<const ContourLine*> drawn;
  drawn.reserve(lines.size());
  // Only pointers are collected, into the caller's vector, so the lines must stay where they are
  // until painting is done.
  for (const ContourLine& line : lines) drawn.push_back(&line);
  PaintContourLines(writer, drawn, region, tile.square, run.pictureColours);
  // The writer's reason does not come from the file object, so the path is added here to tell the
  // user which file it concerns.
  if (!writer.Finish()) return writer.Failure() + " " + files.Png().FinalPath();
  files.World().Output().Append(WorldFileText(
      tile.square.longitude, TileNorthEdge(tile.square.latitude), kPreviewPixelsPerDegree));
  files.Auxiliary().Output().Append(AuxiliaryFileText());
  return {};
}

}  // namespace

ContourRun MakeContourRun(std::vector<double> levels, std::optional<double> interval,
                          int indexEvery, const std::function<Rgba(double)>& colourAt,
                          bool preview) {
  ContourRun run{
      .levels = LevelCrossings(levels), .layer = {}, .pictureColours = {}, .preview = preview};
  run.layer.levels = levels;
  // With indexEvery at 0 or below, the layer's index member stays as it was initialised.
  if (indexEvery > 0) run.layer.index = IndexContours(levels, interval, indexEvery);
  for (const double level : levels) {
    const Rgba colour = colourAt ? colourAt(level) : kBlack;
    // Both colour lists gain one entry per level, so entry i of each belongs to levels[i]; the
    // order of the levels must not change afterwards.
    run.layer.colours.push_back(MifColour(colour));
    run.pictureColours.push_back(colour);
  }
  return run;
}

OutputNames ContourNames(const std::string& tileFileName) {
  const OutputNames names = DeriveOutputNames(tileFileName);
  // The suffix goes in before the extension, so the contour pair can stand in the same folder as
  // the pair of the cells without replacing it.
  return {WithExtension(names.mifFileName, "-contours.mif"),
          WithExtension(names.midFileName, "-contours.mid")};
}

std::vector<std::string> ContourFileNames(const TileName& tile, const ContourRun& run) {
  OutputNames names = ContourNames(tile.fileName);
  std::vector<std::string> files{names.mifFileName, names.midFileName};
  if (run.preview) {
    const std::string png = WithExtension(names.mifFileName, ".png");
    files.insert(files.end(), {png, WithExtension(names.mifFileName, ".pgw"),
                               AuxiliaryFilePath(png)});
  }
  return files;
}

ContourRegion SquareRegion(const TileName& tile, const TileGrid& grid) {
  // A square is named by its south edge, so one degree is added: latitude 45 gives a north edge of
  // 46.
  return {.westLongitude = tile.square.longitude,
          .northLatitude = tile.square.latitude + 1,
          .columnsPerSquare = grid.columnsPerRow,
          .rowsPerSquare = grid.rowCount,
          .nodes = IsNodeKind(tile.kind)};
}

GridPlace PlaceInRegion(Square square, const TileGrid& grid, Square northWest) {
  // Rows count southwards, so the latitudes are subtracted the other way round. With 120 columns
  // and 120 rows per square and the region's corner square at longitude 6, latitude 46, the square
  // at 7, 45 starts at column 120 and row 120.
  return {.firstColumn = (square.longitude - northWest.longitude) * grid.columnsPerRow,
          .firstRow = (northWest.latitude - square.latitude) * grid.rowCount,
          .width = grid.columnsPerRow};
}

SquareContours TraceTileContours(GridValueSource& source, const TileName& tile,
                                 const ConversionOptions& options, const ContourRun& run,
                                 GridPlace place, bool forJoin) {
  // The window is worked out from this same grid, so that its rows and columns match the ones
  // being traced.
  const TileGrid grid = ConvertedGridOf(tile, options);
  return TraceSquareContours(source, grid, ConvertedWindow(grid, tile, options), run.levels, place,
                             forJoin);
}

ConversionReport ConvertContours(GridValueSource& source, const TileName& tile,
                                 const ConversionOptions& options, const ContourRun& run,
                                 const std::filesystem::path& destinationFolder,
                                 KeptFolder* kept) {
  // Opened before tracing, so a folder that cannot be written to is reported before any value is
  // read.
  ContourFiles files(destinationFolder, ContourNames(tile.fileName), run.preview);
  if (std::string failure = files.Failure(); !failure.empty()) {
    return FailedReport(std::move(failure));
  }
  const TileGrid grid = ConvertedGridOf(tile, options);
  // The default place and no join: the square stands alone, which is also what SquareRegion
  // assumes when the lines are written.
  const SquareContours traced = TraceTileContours(source, tile, options, run, {}, false);
  // A failed read does not show in the traced lines, so the source is asked before anything is
  // written from them.
  if (std::string failure = source.Failure(); !failure.empty()) {
    return FailedReport(std::move(failure));
  }
  const ContourRegion region = SquareRegion(tile, grid);
  // The header depends on whether any line is long, so it can be written only once all lines are
  // traced, and it must precede them.
  files.Mif().Append(ContourHeader(run.layer, HasLongLines(traced.lines)));
  ContourMifWriter writer(files.Mif(), files.Mid(), run.layer);
  for (const ContourLine& line : traced.lines) writer.WriteLine(line, region);
  if (files.Previews()) {
    if (std::string failure = DrawPicture(files, traced.lines, region, tile, run);
        !failure.empty()) {
      return FailedReport(std::move(failure));
    }
  }
  // Each file is finished before the commit, so a write error here leaves the older files in
  // place.
  if (std::string failure = files.Finish(); !failure.empty()) {
    return FailedReport(std::move(failure));
  }
  // Filled by the commit through the lambda's reference, and moved into the report only after
  // success.
  KeptGroup replaced;
  if (ConversionReport failed = CommitUnderFolderLock(
          destinationFolder, [&] { return files.Commit(kept, replaced); });
      !failed.failure.empty()) {
    return failed;
  }
  ConversionReport report =
      CompletedReport(grid, tile, options, static_cast<int>(traced.lines.size()));
  report.replaced = std::move(replaced);
  return report;
}

}  // namespace globetile
