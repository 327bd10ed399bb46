#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/colour/value_colours.h"
#include "engine/files/kept_folder.h"
#include "engine/files/output_buffer.h"
#include "engine/output/merged_output.h"
#include "engine/output/output_format.h"
#include "engine/pass/conversion_options.h"
#include "engine/pass/conversion_settings.h"
#include "engine/pass/run_plan.h"
#include "engine/preview/pixel_rows.h"
#include "engine/seams/grid_value_source.h"
#include "engine/seams/object_layer.h"
#include "engine/seams/object_sink.h"
#include "engine/shapes/square_bands.h"
#include "engine/shapes/square_contours.h"
#include "engine/tile/tile_name.h"

namespace globetile {

using StatusHook = std::function<void(const std::string& status)>;

inline constexpr std::string_view kProcessingUnderWay = "Processing under way";

// What a pass reports to its caller besides the two status calls.
struct ConversionReport {
  bool completed = false;
  std::string failure;  // the path and the system's error text, when not completed
  // Not completed because the program asked to stop while the pair waited
  // for its folder's lock (engine/files/folder_lock_wait.h).
  bool stopped = false;
  std::string warning;  // a tile file shorter or longer than its grid, else empty
  // The warning says that the file of squares proved damaged once the output
  // was written, and what became of it.
  bool damaged = false;
  std::string completionMessage;
  int valueCount = 0;
  int objectCount = 0;
  KeptGroup replaced;  // the old files, kept where ConvertToOutput was given a kept folder
};

// The report of a pass that did not complete, and why.
ConversionReport FailedReport(std::string failure);

// What a conversion converts: the tile and the folder that holds its file.
struct TileConversion {
  TileName tile;
  std::filesystem::path sourceFolder;
};

// Converts the tile file of `conversion` into the plan's files, named by its
// format, in its destination; a source folder that is a file of squares
// names one of its squares (engine/pass/square_file_pass.h). Calls
// `statusHook` with "Processing under way" once the files are open, and with
// the completion message once they are in place; after a failure the second
// call is not made and no output file is left behind.
ConversionReport ConvertTile(const TileConversion& conversion, const RunPlan& plan,
                             const StatusHook& statusHook);

// The pass behind ConvertTile, for a grid from any source: writes `tile`'s
// files into the plan's destination, calling `statusHook` as ConvertTile
// does. Nothing is left under their names unless every file was written; the
// source's failure counts as the pass's own. With `kept`, whole old files
// that the new ones replace are kept there (the report's `replaced`), for the
// caller to put back or let go.
ConversionReport ConvertToOutput(GridValueSource& source, const TileName& tile, const RunPlan& plan,
                                 const StatusHook& statusHook, KeptFolder* kept = nullptr);

// The windows' one call: converts the tile that the record names into a
// .mif/.mid pair, as ConvertTile does. Appends the separator to the record's
// two directory fields where it is missing.
ConversionReport ConversionPass(ConversionSettings& settings, const StatusHook& statusHook);

// The objects of `source` into the sink `target` gives for its grid, for
// an output that merges many: the report is the one ConvertToOutput would
// give, without a commit. The polygons that `held` and the lines that
// `heldContours` ask for are kept there instead, and painted in the
// target's picture (engine/pass/grid_conversion.h).
ConversionReport ConvertObjects(GridValueSource& source, const ConversionOptions& options,
                                ObjectTarget& target, HeldPolygons* held = nullptr,
                                HeldContours* heldContours = nullptr);

// ConvertObjects of the tile file of `conversion`, read as ConvertTile reads
// it, its warnings included.
ConversionReport ConvertTileObjects(const TileConversion& conversion,
                                    const ConversionOptions& options, ObjectTarget& target,
                                    HeldPolygons* held = nullptr,
                                    HeldContours* heldContours = nullptr);

std::string CompletionMessage(int valueCount, int objectCount);

}  // namespace globetile
