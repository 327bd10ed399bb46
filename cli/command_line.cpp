/*
 * Turns the arguments of either tool into a CommandLine, or into one message that says what is
 * wrong, and holds the help texts. Parser walks the arguments once: TakeOption hands an option to
 * code that stores its value in result_, or that leaves a message in problem_ and returns false,
 * which ends the walk. The methods named for a problem then judge combinations, where the order of
 * the options on the line no longer matters. ToolsPlan supplies a plan of defaults, and
 * SquareChoices turns the parsed boxes into labelled choices of squares.
 */
#include "cli/command_line.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "cli/box_choice.h"
#include "cli/destination_folder.h"
#include "engine/shapes/band_layer.h"
#include "engine/shapes/contour_layer.h"
#include "engine/shapes/level_breaks.h"

namespace globetile::cli {

namespace {

// The message in TakeWorkerCount and the text it prints spell this bound out as 1024, so both must
// change together.
constexpr unsigned kMostWorkers = 1024;

// The missing command line marks the failure; a success carries a command line and an empty
// problem.
ParsedCommandLine UsageError(std::string problem) { return {std::nullopt, std::move(problem)}; }

// Reading into an unsigned number, from_chars takes no minus sign, so "-4" fails instead of
// wrapping round. "4x" fails because the reading stops before the end, and a number too large for
// the type comes back as an error.
std::optional<unsigned> WorkerCount(const std::string& text) {
  unsigned count = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, count);
  if (error != std::errc() || stop != end || count == 0 || count > kMostWorkers)
    return std::nullopt;
  return count;
}

// Walks the arguments; options that take a value accept it attached ("-j4")
// or as the next argument ("-j 4").
class Parser {
 public:
  // The tool is stored before anything is parsed because TakeOption reads it to decide which
  // options exist.
  Parser(Tool tool, const std::vector<std::string>& arguments) : arguments_(arguments) {
    result_.tool = tool;
  }

  ParsedCommandLine Run() {
    bool optionsEnded = false;
    // The index is a member because NextArgumentFor moves it on when an option takes its value
    // from the next argument. With "-j 4 x", the 4 is used up while the loop stands at "-j", and
    // the loop goes on at "x".
    for (index_ = 0; index_ < arguments_.size(); ++index_) {
      const std::string& argument = arguments_[index_];
      // An empty argument and a lone "-" are too short to be options and count as inputs, as does
      // whatever follows "--", even if it starts with a dash.
      if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
        result_.inputs.push_back(argument);
      } else if (argument == "--") {
        optionsEnded = true;
      } else if (!TakeOption(argument)) {
        return UsageError(problem_);
      }
    }
    // Help and version win over missing inputs and over options that contradict each other. A
    // malformed or unknown option anywhere on the line has already ended the walk, so it is
    // reported even beside --help.
    if (result_.showHelp || result_.showVersion) return {result_, {}};
    // These checks need the whole line: "--native-grid --kind min" and "--kind min --native-grid"
    // have to fail alike. The first problem found is the only one reported, so the order of the
    // checks decides which message the user sees.
    if (const std::string problem = NativeGridProblem(); !problem.empty()) {
      return UsageError(problem);
    }
    if (const std::string problem = BoxProblem(); !problem.empty()) return UsageError(problem);
    if (const std::string problem = MergeFormatProblem(); !problem.empty()) {
      return UsageError(problem);
    }
    if (const std::string problem = ShapesProblem(); !problem.empty()) return UsageError(problem);
    if (result_.inputs.empty()) {
      return UsageError(result_.tool == Tool::kCut ? "no GLOBE 1.0 file given"
                                                   : "no tile or folder given");
    }
    if (const std::string problem = DestinationProblem(result_.plan.destination);
        !problem.empty()) {
      return UsageError(problem);
    }
    if (const std::string problem = MergedNamesProblem(); !problem.empty()) {
      return UsageError(problem);
    }
    return {result_, {}};
  }

 private:
  // The options guarded by `converts` fall through to the "unknown option" message when the tool
  // is the cutter. Long options match whole or up to "=", so "--kinds" is not taken for "--kind".
  // Flags match whole only, so "--fuse=1" and a joined "-rq" are unknown.
  bool TakeOption(const std::string& argument) {
    const bool converts = result_.tool == Tool::kConvert;
    if (converts && argument == "--fuse") return Set(result_.plan.options.fuseEqualCells, true);
    if (converts && argument == "--all-values") {
      // The stored flag means the opposite of the option, so giving the option clears it.
      return Set(result_.plan.options.aboveSeaLevelOnly, false);
    }
    if (converts && argument == "--skip-missing") return Set(result_.plan.options.skipMissing);
    if (converts && argument == "--native-grid") return Set(result_.plan.options.nativeGrid);
    if (converts && argument == "--preview") return Set(result_.plan.preview);
    if (converts && argument == "--bands") return Set(result_.bands);
    if (converts && argument == "--contours") return Set(result_.contours);
    if (converts && (argument == "--index" || argument.starts_with("--index="))) {
      return TakeIndex(argument);
    }
    if (converts && (argument == "--interval" || argument.starts_with("--interval="))) {
      return TakeBreaks(argument, "--interval");
    }
    if (converts && (argument == "--levels" || argument.starts_with("--levels="))) {
      return TakeBreaks(argument, "--levels");
    }
    if (converts && (argument == "--merge" || argument.starts_with("--merge="))) {
      // The name is stored first and checked second. That does no harm, since a name that fails
      // ends the parse and result_ is then not returned.
      return TakeText(argument, result_.plan.mergeName) && MergeNameIsPlain();
    }
    if (converts && (argument == "--palette" || argument.starts_with("--palette="))) {
      return TakeText(argument, result_.palette);
    }
    if (converts && (argument == "--box" || argument.starts_with("--box=")))
      return TakeBox(argument);
    if (converts && (argument == "--format" || argument.starts_with("--format="))) {
      return TakeFormat(argument);
    }
    if (argument == "--keep-empty") return Set(result_.keepEmpty);
    if (argument == "-r") return Set(result_.recursive);
    if (argument == "--kind" || argument.starts_with("--kind=")) return TakeKinds(argument);
    if (argument == "--squares" || argument.starts_with("--squares=")) {
      return TakeSquareBox(argument);
    }
    if (argument == "-q") return Set(result_.quiet);
    if (argument == "--sync") return Set(result_.sync);
    if (argument == "--help" || argument == "-h") return Set(result_.showHelp);
    if (argument == "--version") return Set(result_.showVersion);
    // A prefix is enough here because the value may be attached: "-opairs" gives "pairs". No long
    // option can match, as its second character is a dash.
    if (argument.starts_with("-o")) return TakeDestination(argument);
    if (argument.starts_with("-j")) return TakeWorkerCount(argument);
    return Fail("unknown option " + argument);
  }

  // The value is stored as given, and a later -o replaces an earlier one. Run checks the folder
  // only after the walk, so only the last one is looked at.
  bool TakeDestination(const std::string& argument) {
    const std::optional<std::string> value = ValueOf(argument);
    if (!value) return false;
    result_.plan.destination = *value;
    return true;
  }

  // For options whose value may not be empty.
  bool TakeText(const std::string& argument, std::string& text) {
    const std::optional<std::string> value = LongValueOf(argument);
    if (!value) return false;
    // Cutting at the equals sign leaves the bare option for the message: "--merge=" gives "--merge
    // needs a value". Without an equals sign find returns npos, and substr then keeps the whole
    // argument.
    if (value->empty()) return Fail(argument.substr(0, argument.find('=')) + " needs a value");
    text = *value;
    return true;
  }

  bool TakeFormat(const std::string& argument) {
    std::string name;
    if (!TakeText(argument, name)) return false;
    const OutputFormatEntry* format = FindOutputFormat(name);
    // A null entry means that no format goes by this name.
    if (!format) return Fail("--format wants one of " + OutputFormatNames() + ", not " + name);
    result_.format = format;
    return true;
  }

  // The merged pairs go into the destination folder like any pair.
  bool MergeNameIsPlain() {
    const std::string& name = result_.plan.mergeName;
    // "." and ".." hold no slash yet name folders, so they are refused by themselves.
    if (name.find('/') == std::string::npos && name != "." && name != "..") return true;
    return Fail(
        "--merge wants a name for the pairs without a folder (they go into the -o "
        "folder), not " +
        name);
  }

  bool TakeWorkerCount(const std::string& argument) {
    const std::optional<std::string> value = ValueOf(argument);
    if (!value) return false;
    const std::optional<unsigned> count = WorkerCount(*value);
    if (!count) return Fail("-j wants a whole number of workers from 1 to 1024, not " + *value);
    result_.workerCount = *count;
    return true;
  }

  bool TakeKinds(const std::string& argument) {
    const std::optional<std::string> value = LongValueOf(argument);
    if (!value) return false;
    ParsedKindList kinds = ParseKindList(*value);
    if (!kinds.problem.empty()) return Fail(kinds.problem);
    // A second --kind replaces the first list; the two are not joined.
    result_.kinds = std::move(kinds.kinds);
    return true;
  }

  bool TakeSquareBox(const std::string& argument) {
    const std::optional<std::string> value = LongValueOf(argument);
    if (!value) return false;
    const ParsedSquareBox box = ParseSquareBox(*value);
    if (!box.box) return Fail(box.problem);
    // Boxes add up over repeated --squares options, unlike the kinds, where the last list counts.
    result_.squareBoxes.push_back(*box.box);
    return true;
  }

  // Shared by --interval and --levels, of which a command line may hold one, once. breaksOption_
  // records the one seen, for the test here and for the message in ShapesProblem.
  bool TakeBreaks(const std::string& argument, const std::string& option) {
    const std::optional<std::string> value = LongValueOf(argument);
    if (!value) return false;
    if (!breaksOption_.empty()) {
      return Fail(option + " and " + breaksOption_ +
                  " both give the levels of the bands: give one of them");
    }
    ParsedBreaks parsed = option == "--interval" ? BreaksEvery(*value) : BreaksListed(*value);
    if (!parsed.problem.empty()) return Fail(parsed.problem);
    // Set only once the value has been accepted, together with the breaks themselves, so a name in
    // breaksOption_ means that result_.breaks holds what the user gave.
    breaksOption_ = option;
    result_.breaks = std::move(parsed.breaks);
    result_.breaksGiven = true;
    if (option == "--interval") {
      // BreaksEvery has already accepted this text, so it is read again without a test for errors;
      // a text that from_chars could not read would leave the interval at 0. --levels leaves
      // result_.interval untouched, as listed levels need not be evenly spaced.
      double interval = 0;
      std::from_chars(value->data(), value->data() + value->size(), interval);
      result_.interval = interval;
    }
    return true;
  }

  bool TakeIndex(const std::string& argument) {
    const std::optional<std::string> value = LongValueOf(argument);
    if (!value) return false;
    int every = 0;
    const char* end = value->data() + value->size();
    const auto [stop, error] = std::from_chars(value->data(), end, every);
    // Zero is refused also because ShapesProblem and MergedNamesProblem take a value above 0 as
    // the sign that --index was given.
    if (error != std::errc() || stop != end || every <= 0) {
      return Fail("--index wants a whole number of levels above 0, not " + *value);
    }
    result_.indexEvery = every;
    return true;
  }

  std::string MergeFormatProblem() const {
    const std::string& name = result_.plan.mergeName;
    if (name.empty()) return {};
    // Whether the format can merge is asked before its rule about names, which matters only to a
    // format that can.
    if (!result_.format->merges) {
      return "--merge with --format " + std::string(result_.format->name) +
             " is not written yet: merge into MIF pairs (--format mif)";
    }
    // The format's check of the name is optional: a null pointer means it has no rule of its own,
    // and the empty string returned then stands for no problem.
    return result_.format->mergeNameProblem ? result_.format->mergeNameProblem(name)
                                            : std::string();
  }

  // Shapes are drawn where no cells are: options about cells have nothing to
  // work on.
  std::string ShapesProblem() const {
    // Tested before the return below, because --index without --contours is wrong with or without
    // --bands.
    if (result_.indexEvery > 0 && !result_.contours) {
      return "--index picks index contours: give --contours too";
    }
    // With neither layer asked for, a stray --interval or --levels is the only mistake left to
    // find. Past this block at least one layer is wanted, which the message about --fuse relies on
    // when it takes contours for granted where there are no bands.
    if (!result_.bands && !result_.contours) {
      if (breaksOption_.empty()) return {};
      return breaksOption_ +
             " gives the levels of bands or contours: give --bands or --contours too";
    }
    if (result_.plan.options.fuseEqualCells) {
      const std::string shapes = result_.bands ? "--bands draws no cells but the polygons of bands"
                                               : "--contours draws no cells but contour lines";
      return "--fuse joins cells into rectangles, and " + shapes + ": give one of them";
    }
    // Polygons and lines are separate abilities of a format. With both layers asked for, it must
    // have both, and the bands are named first where it has neither.
    if (result_.bands && !result_.format->takesShapes) return NotWrittenInTheFormat("--bands");
    if (result_.contours && !result_.format->takesLines) return NotWrittenInTheFormat("--contours");
    return {};
  }

  std::string NotWrittenInTheFormat(const std::string& option) const {
    return option + " with --format " + std::string(result_.format->name) +
           " is not written yet: draw the shapes into MIF pairs (--format mif)";
  }

  bool TakeBox(const std::string& argument) {
    const std::optional<std::string> value = LongValueOf(argument);
    if (!value) return false;
    const ParsedBox box = ParseBox(*value);
    if (!box.box) return Fail(box.problem);
    // The box goes into the plan's options, while the user's own text is kept beside it for the
    // label that SquareChoices builds, which so shows the numbers as they were typed.
    result_.plan.options.box = box.box;
    result_.boxText = *value;
    return true;
  }

  // The text after a two-character option, or the next argument.
  std::optional<std::string> ValueOf(const std::string& argument) {
    // Nothing is stripped from an attached value: "-j4" gives "4", but "-j=4" gives "=4", which
    // WorkerCount refuses.
    if (argument.size() > 2) return argument.substr(2);
    return NextArgumentFor(argument);
  }

  // The text after "--option=", or the next argument.
  std::optional<std::string> LongValueOf(const std::string& argument) {
    // Only the first equals sign separates, so "--merge=a=b" gives "a=b". With nothing after it
    // the value is the empty text, not the next argument.
    if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
      return argument.substr(equals + 1);
    }
    return NextArgumentFor(argument);
  }

  std::optional<std::string> NextArgumentFor(const std::string& option) {
    // The next argument is taken whatever it looks like: "-o -q" makes "-q" the destination and
    // does not set the quiet flag. On failure problem_ is already filled, so a caller that gets no
    // value only has to return false.
    if (index_ + 1 < arguments_.size()) return arguments_[++index_];
    Fail(option + " needs a value");
    return std::nullopt;
  }

  // Merged pairs' names found too long only once every square was read would
  // cost the whole run: the longest of them is checked against the folder
  // first, with the kind's letter and the longest suffix written beside them
  // (a picture's metadata beside its .png). Their temporary names are no
  // longer.
  std::string MergedNamesProblem() const {
    const std::string& name = result_.plan.mergeName;
    if (name.empty()) return {};
    // With both layers, the contours' longer suffix.
    const ObjectLayer* layer = result_.contours ? &ContourObjectLayer(result_.indexEvery > 0)
                               : result_.bands  ? &BandObjectLayer()
                                                : nullptr;
    // An empty suffix stands for plain cells. Without layer or preview the addition is "a.mif", 5
    // bytes, so where names may have 255 bytes the merged name may have 250. With --preview it is
    // "a.png.aux.xml", 13 bytes, which leaves 242.
    const std::string suffix = layer ? layer->nameSuffix : std::string();
    const std::string added = "a" + suffix + (result_.plan.preview ? ".png.aux.xml" : ".mif");
    const std::optional<std::size_t> longest = LongestNameIn(result_.plan.destination);
    // Where the folder's limit cannot be told, the name passes.
    if (!longest || name.size() + added.size() <= *longest) return {};
    // Both sizes are unsigned, so where the limit is smaller than the addition a plain subtraction
    // would wrap to a huge number.
    const std::size_t most = *longest > added.size() ? *longest - added.size() : 0;
    return "--merge wants a name of at most " + std::to_string(most) +
           " bytes here (the files add " + std::to_string(added.size()) + " to it, \"" + added +
           "\", and names in " + result_.plan.destination + " have at most " +
           std::to_string(*longest) + "), not one of " + std::to_string(name.size());
  }

  // Minimum and maximum of one GLOBE cell are its value: asked on the native
  // grid, they would write the average's map under another name.
  std::string NativeGridProblem() const {
    if (!result_.plan.options.nativeGrid) return {};
    for (const TileKind kind : result_.kinds) {
      // One kind other than the average is enough to refuse the line: "avg,max" fails because of
      // its max.
      if (kind == TileKind::kAverage) continue;
      return "--native-grid with --kind " + std::string(FactsOf(kind).word) +
             ": on the native grid every cell is one GLOBE cell, whose minimum and maximum "
             "equal its average; use --kind avg";
    }
    return {};
  }

  // A map cut to a box is no whole square: under a square's name it would
  // pass for one.
  std::string BoxProblem() const {
    if (!result_.plan.options.box) return {};
    // The missing --merge is reported first, so a line with --box and --squares but no --merge
    // hears about --squares only on the next try.
    if (result_.plan.mergeName.empty()) {
      return "--box cuts the map to the box, which no square's pair may hold under the "
             "square's name: give --merge NAME too";
    }
    if (!result_.squareBoxes.empty()) {
      return "--box and --squares both choose the squares: give one of them";
    }
    return {};
  }

  // Returns true so that TakeOption can set a flag and report success in one statement.
  static bool Set(bool& flag, bool value = true) {
    flag = value;
    return true;
  }

  // The counterpart of Set: it returns false so that a method can record its message and give up
  // in one statement.
  bool Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  // A reference, not a copy: the vector must outlive the parser. ParseCommandLine keeps to this by
  // using the parser up within a single call.
  const std::vector<std::string>& arguments_;
  std::size_t index_ = 0;
  CommandLine result_;
  std::string problem_;
  std::string breaksOption_;  // --interval or --levels, once given
};

}  // namespace

RunPlan ToolsPlan() {
  RunPlan plan;
  plan.options.aboveSeaLevelOnly = true;
  // PlannedFormat is handed the plan as it stands at this point, with the sea-level option set and
  // the destination not yet.
  plan.format = PlannedFormat(DefaultOutputFormat(), plan);
  plan.destination = std::string(".");
  return plan;
}

std::string ToolName(Tool tool) {
  return tool == Tool::kCut ? "globetile-cut" : "globetile-convert";
}

ParsedCommandLine ParseCommandLine(Tool tool, const std::vector<std::string>& arguments) {
  // A parser serves one run: result_ is not reset, so running it again would add the inputs a
  // second time.
  return Parser(tool, arguments).Run();
}

// Pairs each box with the option it came from, written as the user would give it. The list is
// empty where neither --squares nor --box was given.
std::vector<SquareChoice> SquareChoices(const CommandLine& commandLine) {
  std::vector<SquareChoice> choices;
  for (const SquareBox& box : commandLine.squareBoxes) {
    choices.push_back({box, "--squares " + SquareBoxText(box)});
  }
  // BoxProblem refuses --box beside --squares, so in a command line that was parsed this is the
  // only choice.
  if (commandLine.plan.options.box) {
    choices.push_back({SquaresOf(*commandLine.plan.options.box), "--box " + commandLine.boxText});
  }
  return choices;
}

namespace {

// Shown by both tools, matching TakeOption, which accepts these three options whichever tool runs.
constexpr const char* kGlobe10Options =
    "  --kind LIST   the kinds to derive from GLOBE 1.0 files: avg, min, max,\n"
    "                separated by commas (default: avg)\n"
    "  --squares SW[:NE]\n"
    "                only the squares of GLOBE 1.0 files from SW to NE, both\n"
    "                included, such as E006N45:E010N47 (repeatable; default:\n"
    "                every square of the files)\n"
    "  --keep-empty  also write squares that hold no data (open ocean)\n";

// The options that read the same for both tools. -o is left out because its text differs, tiles
// for one and pairs for the other.
constexpr const char* kCommonOptions =
    "  -r            a DIR argument stands for the folders below it too\n"
    "  -j N          work on N squares or tiles at a time (default: one per core;\n"
    "                fewer where the limit on open files, ulimit -n, holds fewer)\n"
    "  -q            show no progress bar\n"
    "  --sync        make what is written durable before it is reported, so that\n"
    "                a reported success survives a machine crash\n"
    "  --help        show this text and exit\n"
    "  --version     show the version and exit\n";

// Shown at the end of both help texts. As an example of the signal rule, SIGINT is number 2, so
// Ctrl-C ends with status 130.
constexpr const char* kExitStatuses =
    "Exit status: 0 when everything asked for was written, 1 when anything failed\n"
    "(or nothing was found to work on), 2 for a usage error. SIGINT (Ctrl-C),\n"
    "SIGTERM, SIGHUP and SIGPIPE stop the run: what is under way is finished, no\n"
    "temporary file is left, the line \"interrupted; N tiles were not converted\"\n"
    "goes to standard error and the exit status is 128 + the signal's number.\n"
    "A run killed at any instant (kill -9) leaves each file it was replacing old\n"
    "or new, and a pair never split, once the next run into the folder has settled\n"
    "what it left. After a machine crash a replaced file is the old or the new one,\n"
    "never empty; with --sync, a reported success is already on the disk.\n";

}  // namespace

// The text is written by hand and not derived from TakeOption: a new option needs its place in the
// synopsis, its own paragraph and its branch in the parser.
std::string UsageText(Tool tool) {
  if (tool == Tool::kCut) {
    // The first piece has to be a std::string, because + cannot join a literal to the const char*
    // constants that follow.
    return std::string(
               "Usage: globetile-cut [--kind avg,min,max] [--squares SW[:NE]]... [--keep-empty]\n"
               "                     [-o DIR] [-r] [-j N] [-q] [--sync] FILE|DIR ...\n"
               "Cuts GLOBE 1.0 files (a10g ... p10g, g10b ..., optionally .gz) into one-degree\n"
               "tiles such as E006N45.AVG, which globetile and globetile-convert read.\n"
               "\n") +
           kGlobe10Options +
           "  -o DIR        write the tiles into DIR, created where it does not exist\n"
           "                (default: the current directory)\n" +
           kCommonOptions +
           "\n"
           "A DIR argument stands for every GLOBE 1.0 file directly in it.\n" +
           kExitStatuses;
  }
  return std::string(
             "Usage: globetile-convert [--fuse] [--all-values] [--kind avg,min,max]\n"
             "                         [--skip-missing] [--palette FILE|NAME] [--native-grid]\n"
             "                         [--preview] [--merge NAME] [--box XMIN,YMIN,XMAX,YMAX]\n"
             "                         [--format mif|gpkg] [--bands] [--contours [--index K]]\n"
             "                         [--interval N | --levels L1,L2,...]\n"
             "                         [--squares SW[:NE]]... [--keep-empty] [-o DIR] [-r]\n"
             "                         [-j N] [-q] [--sync] TILE|GLOBE10FILE|DIR ...\n"
             "Converts GLOBE elevation tiles, and the squares of GLOBE 1.0 files, into MapInfo\n"
             ".mif/.mid pairs, or GeoPackages.\n"
             "\n"
             "  --format mif|gpkg\n"
             "                MapInfo .mif/.mid pairs (mif, the default, or \"MapInfo File\")\n"
             "                or a GeoPackage of each tile, E006N45a.gpkg, styled for QGIS\n"
             "                (gpkg, or GPKG)\n"
             "  --fuse        fuse horizontal cells with equal values into one rectangle;\n"
             "                every run is written, missing values (-32767) and values at\n"
             "                or below sea level included\n"
             "  --all-values  without --fuse, convert values at or below sea level too\n"
             "                (missing values never become objects)\n"
             "  --skip-missing\n"
             "                with --fuse, write no runs of missing values (the sea of\n"
             "                GLOBE 1.0 squares)\n"
             "  --palette FILE|NAME\n"
             "                fill and symbol colours from a colour table in the format of\n"
             "                gdaldem color-relief, or from a shipped one: hypsometric,\n"
             "                grey (default: five colours repeating every 1000 m)\n"
             "  --native-grid GLOBE 1.0 squares in their own 30\" cells at every latitude,\n"
             "                120 by 120, holding the GLOBE values (with --kind avg)\n"
             "  --preview     a PNG of each pair beside it, 120 pixels a degree, with its\n"
             "                world file (.pgw)\n"
             "  --merge NAME  every tile and square of a kind into one pair, NAME and the\n"
             "                kind's letter (NAMEa.mif, NAMEa.mid for avg), in report order;\n"
             "                with --format gpkg, into one NAME.gpkg, a table a kind (NAMEa)\n"
             "                and layer (NAMEa_bands, NAMEa_contours)\n"
             "  --box XMIN,YMIN,XMAX,YMAX\n"
             "                with --merge, only what lies in the box (degrees, as GDAL's\n"
             "                -te; west and south negative): the cells that overlap it, cut\n"
             "                at its edges, and the nodes inside it or on its edge; tiles\n"
             "                outside it are not read; not with --squares\n"
             "  --bands       in place of the cells, one polygon (with its holes) for each\n"
             "                area of cells of one band of elevation joined by their edges,\n"
             "                into E006N45a-bands.mif/.mid (with --format gpkg, the table\n"
             "                E006N45a_bands of E006N45a.gpkg), with the band's lower and\n"
             "                upper limits; every value with data is drawn; not with --fuse\n"
             "  --contours    in place of the cells, contour lines through the cells' centres\n"
             "                at the levels, into E006N45a-contours.mif/.mid (with --format\n"
             "                gpkg, the table E006N45a_contours), with the level; with\n"
             "                the bands too (--bands), both, in a GeoPackage into one file;\n"
             "                not with --fuse\n"
             "  --index K     with --contours, every level that is a multiple of K\n"
             "                intervals (with --levels, every K-th from the first) an index\n"
             "                contour, said in an attribute and drawn wider\n"
             "  --interval N  with --bands or --contours, a level every N metres (default:\n"
             "                100, or where a palette is given its entries)\n"
             "  --levels L1,L2,...\n"
             "                with --bands or --contours, the levels, ascending\n") +
         kGlobe10Options +
         "  -o DIR        write the pairs into DIR, created where it does not exist\n"
         "                (default: the current directory)\n" +
         kCommonOptions +
         "\n"
         "A DIR argument stands for every tile and GLOBE 1.0 file directly in it.\n" +
         kExitStatuses;
}

}  // namespace globetile::cli
