#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/square_choice.h"
#include "engine/colour/value_colours.h"
#include "engine/pass/run_plan.h"
#include "engine/seams/object_layer.h"

namespace globetile::cli {

// The two tools share one command line: globetile-convert converts tiles and
// GLOBE 1.0 squares into pairs, globetile-cut writes the squares as tiles.
enum class Tool { kConvert, kCut };

std::string ToolName(Tool tool);

// What the tools do unless asked otherwise: MIF pairs of the values above
// sea level, in the five-colour cycle, into the working folder.
RunPlan ToolsPlan();

// What the user asked for on the command line.
struct CommandLine {
  Tool tool = Tool::kConvert;
  // The options (--fuse, --all-values, --box ...: the tools convert above sea
  // level only unless asked otherwise), -o, --merge and --preview; the format
  // and the palette's colours are added once the palette is read.
  RunPlan plan = ToolsPlan();
  // --format's choice, made into the plan's format once the palette is read.
  const OutputFormatEntry* format = &DefaultOutputFormat();
  bool quiet = false;
  bool showHelp = false;
  bool showVersion = false;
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
  // --bands: polygons of elevation bands in place of the cells, between the
  // breaks of --interval or --levels, or of the palette where neither is
  // given (breaksGiven false); made into the options' bands once the
  // palette is read.
  bool bands = false;
  std::vector<double> breaks;
  bool breaksGiven = false;
  // --contours: contour lines at those levels in place of the cells, every
  // --index K-th an index contour (0: none); the interval of --interval,
  // which index contours count in.
  bool contours = false;
  int indexEvery = 0;
  std::optional<double> interval;
  std::string boxText;  // --box as given; the box itself is in the options
  std::vector<std::string> inputs;
};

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
