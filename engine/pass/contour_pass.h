#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/colour/colour_table.h"
#include "engine/files/kept_folder.h"
#include "engine/mif/contour_mif_writer.h"
#include "engine/mif/output_names.h"
#include "engine/pass/conversion_options.h"
#include "engine/pass/conversion_pass.h"
#include "engine/seams/grid_value_source.h"
#include "engine/shapes/level_crossings.h"
#include "engine/shapes/square_contours.h"
#include "engine/tile/tile_name.h"

namespace globetile {

// What a run's contour lines take, whatever the square: their levels, how
// they are written and how they are drawn.
struct ContourRun {
  LevelCrossings levels;
  ContourLayer layer;
  std::vector<Rgba> pictureColours;  // by level
  bool preview = false;
};

// The levels, each an index contour where `indexEvery` (0: none) makes it
// one, in the palette's colour at the level (`colourAt`; none: black).
ContourRun MakeContourRun(std::vector<double> levels, std::optional<double> interval,
                          int indexEvery, const std::function<Rgba(double)>& colourAt,
                          bool preview);

// The layer's pair beside the cells' own: E006N45a-contours.mif and .mid.
OutputNames ContourNames(const std::string& tileFileName);

// The names `tile` takes with `run`: the pair and, with previews, the
// picture, its world file and its auxiliary file.
std::vector<std::string> ContourFileNames(const TileName& tile, const ContourRun& run);

// The region of one square alone, in `grid`, for its own pair.
ContourRegion SquareRegion(const TileName& tile, const TileGrid& grid);

// Where a square's grid lies among its region's cells, `region` the
// region's north-west corner (in a square's grid the square's own corner).
GridPlace PlaceInRegion(Square square, const TileGrid& grid, Square northWest);

// Traces `tile`'s grid from `source`, in the grid and window its options
// give.
SquareContours TraceTileContours(GridValueSource& source, const TileName& tile,
                                 const ConversionOptions& options, const ContourRun& run,
                                 GridPlace place, bool forJoin);

// The contour lines of `tile`, its values read from `source`, into its own
// pair in `destinationFolder` (with its picture when the run previews),
// committed as ConvertToOutput commits a pair: all of its files or none.
// The report counts the lines as its objects.
ConversionReport ConvertContours(GridValueSource& source, const TileName& tile,
                                 const ConversionOptions& options, const ContourRun& run,
                                 const std::filesystem::path& destinationFolder,
                                 KeptFolder* kept = nullptr);

}  // namespace globetile
