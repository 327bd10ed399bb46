#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/square_choice.h"
#include "engine/colour/value_colours.h"
#include "engine/mif/mif_pair_format.h"
#include "engine/pass/conversion_options.h"
#include "engine/seams/object_layer.h"

namespace globetile::cli {

// The two tools share one command line: globetile-convert converts tiles and
// GLOBE 1.0 squares into pairs, globetile-cut writes the squares as tiles.
enum class Tool { kConvert, kCut };

std::string ToolName(Tool tool);

// What the user asked for on the command line.
struct CommandLine {
  Tool tool = Tool::kConvert;
  // --fuse, --all-values and --box; the tools convert above sea level only
  // unless asked otherwise.
  ConversionOptions options{.aboveSeaLevelOnly = true};
  // What globetile-convert writes for each tile or square.
  const OutputFormat* format = &MifPair();
  bool quiet = false;
  bool showHelp = false;
  bool showVersion = false;
  std::string destinationDirectory = ".";
  unsigned workerCount = 0;  // 0: one per core
  // For GLOBE 1.0 files: the kinds to derive, and the squares wanted (none
  // given: every square of the files).
  std::vector<TileKind> kinds{TileKind::kAverage};
  std::vector<SquareBox> squareBoxes;
  bool keepEmpty = false;  // write squares that hold no data too
  bool recursive = false;  // folder arguments stand for the folders below them too
  bool sync = false;       // what is written is durable before it is reported
  // The map's options (globetile-convert).
  std::string palette;  // a colour table's file or a shipped palette's name
  std::shared_ptr<const ValueColours> paletteColours;  // read from it before the run
  bool preview = false;                                // a PNG and its world file beside each pair
  // --bands: polygons of elevation bands in place of the cells, between the
  // breaks of --interval or --levels, or of the palette where neither is
  // given (breaksGiven false).
  bool bands = false;
  std::vector<double> breaks;
  bool breaksGiven = false;
  // --contours: contour lines at those levels in place of the cells, every
  // --index K-th an index contour (0: none); the interval of --interval,
  // which index contours count in.
  bool contours = false;
  int indexEvery = 0;
  std::optional<double> interval;
  std::string mergeName;  // every job of a kind into one pair of this name
  std::string boxText;    // --box as given; the box itself is in the options
  std::vector<std::string> inputs;
};

// The layer the run writes in place of the cells: that of --bands, or none.
const ObjectLayer* LayerOf(const CommandLine& commandLine);

// The squares chosen, each with the option that chose it as the user wrote
// it: the --squares boxes, or the squares that the --box overlaps.
std::vector<SquareChoice> SquareChoices(const CommandLine& commandLine);

// Either the command line or the reason it is unusable.
struct ParsedCommandLine {
  std::optional<CommandLine> commandLine;
  std::string usageError;
};

// `arguments` excludes the program name.
ParsedCommandLine ParseCommandLine(Tool tool, const std::vector<std::string>& arguments);

std::string UsageText(Tool tool);

}  // namespace globetile::cli
