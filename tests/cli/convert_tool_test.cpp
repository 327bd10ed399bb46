/*
 * Runs the built converter as a separate program and judges it by what a user would see: its exit
 * status, its two output streams and the files it leaves. Each test writes generated tiles into
 * the source folder, which is also the program's working directory, and usually sends the output
 * to a second folder. Expected report lines are built with the engine's own completion message,
 * and one test compares whole files with those of a direct engine pass. Status 0 means that all
 * inputs converted, 1 that an input failed or was refused, 2 a usage error, and 128 plus the
 * signal number an interrupted run.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/mif/output_names.h"
#include "engine/pass/conversion_pass.h"
#include "engine/tile/tile_grid.h"
#include "generated_tile.h"
#include "program_run.h"
#include "selection/tile_name_rules.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConvertTool = GLOBETILE_CONVERT_PATH;

// Runs of three, with zeros, negatives and a missing value every fifth column,
// so that each option changes what is written.
std::int16_t MixedValue(int row, int column) {
  // The missing value cuts into the runs: row 0 holds -3 three times, then -2, missing, -2, then
  // -1 three times and missing again.
  if (column % 5 == 4) return kMissingValue;
  return static_cast<std::int16_t>((row + column / 3) % 9 - 3);
}

// A value above zero everywhere, so the default options drop nothing and a tile's object count
// equals its value count.
std::int16_t Positive(int, int) { return 7; }

// `tile` must be spelled as the program will name it, since the report line begins with that path:
// a bare name for a bare argument, a full path otherwise.
std::string CompletedLine(const fs::path& tile, int valueCount, int objectCount) {
  return tile.string() + ": " + CompletionMessage(valueCount, objectCount) + "\n";
}

class ConvertToolTest : public ::testing::Test {
 protected:
  ProgramRun Run(const std::vector<std::string>& arguments,
                 ErrorStream errorStream = ErrorStream::kFile) {
    return RunProgram(kConvertTool, arguments, source_.Path(), errorStream);
  }

  fs::path Tile(const std::string& name, const TileValues& values = Positive) {
    return WriteGeneratedTile(source_.Path(), name, values);
  }

  TemporaryFolder source_;
  TemporaryFolder destination_;
};

// The pair that the engine itself writes for `tile` with the given flags.
std::vector<std::string> EnginePair(const fs::path& tile, std::int16_t fuse,
                                    std::int16_t aboveSeaLevelOnly, const fs::path& folder) {
  ConversionSettings settings;
  const std::string name = tile.filename().string();
  // A failed parse is only noted, because gtest's ASSERT macros return without a value and cannot
  // be used in a function that returns one.
  EXPECT_TRUE(ParseTileFileName(name, settings));
  settings.fuseEqualCells = fuse;
  settings.aboveSeaLevelOnly = aboveSeaLevelOnly;
  settings.sourceDirectory = tile.parent_path().string();
  settings.destinationDirectory = folder.string();
  const OutputNames names = DeriveOutputNames(name);
  EXPECT_TRUE(ConversionPass(settings, {}).completed);
  // The geometry file comes first and the data file second; the caller picks them by index.
  return {FileBytes(folder / names.mifFileName), FileBytes(folder / names.midFileName)};
}

TEST_F(ConvertToolTest, OptionsSelectFusionAndTheValuesKept) {
  struct Case {
    std::vector<std::string> options;
    std::int16_t fuse;
    std::int16_t aboveSeaLevelOnly;
  };
  // The two switches are independent: `--fuse` sets the first flag, and `--all-values` clears the
  // second, which is otherwise on.
  const Case cases[] = {
      {{}, 0, 1},
      {{"--all-values"}, 0, 0},
      {{"--fuse"}, 1, 1},
      {{"--fuse", "--all-values"}, 1, 0},
  };
  const fs::path tile = Tile("E010N85.AVG", MixedValue);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    // Fresh folders for every case, so that files left by an earlier case cannot stand in for ones
    // the tool failed to write.
    TemporaryFolder toolOutput;
    TemporaryFolder engineOutput;
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"-o", toolOutput.Text(), tile.string()});
    ASSERT_EQ(Run(arguments).exitStatus, 0);
    const std::vector<std::string> expected =
        EnginePair(tile, c.fuse, c.aboveSeaLevelOnly, engineOutput.Path());
    EXPECT_EQ(FileBytes(toolOutput.Path() / "E010N85a.mif"), expected[0]);
    EXPECT_EQ(FileBytes(toolOutput.Path() / "E010N85a.mid"), expected[1]);
  }
}

TEST_F(ConvertToolTest, ReportsEveryTileOnStandardOutputInInputOrder) {
  // Large tiles first, so that later ones finish before earlier ones.
  std::vector<fs::path> tiles;
  // `i` stays below 6 here, and 10 + i runs from 10 to 21 below, so each name keeps its
  // three-digit longitude: E000 to E005, then W010 to W021.
  for (int i = 0; i < 6; ++i) tiles.push_back(Tile("E00" + std::to_string(i) + "N00.AVG"));
  for (int i = 0; i < 12; ++i) tiles.push_back(Tile("W0" + std::to_string(10 + i) + "N85.SW"));
  // Eight workers share 18 tiles, so the order of completion can differ from the order of the
  // arguments, which is the order `expected` is built in.
  std::vector<std::string> arguments{"-j", "8", "-o", destination_.Text()};
  std::string expected;
  for (const fs::path& tile : tiles) {
    arguments.push_back(tile.string());
    const auto valueCount = static_cast<int>(GridOfTile(tile.filename().string()).ValueCount());
    expected += CompletedLine(tile, valueCount, valueCount);
  }

  const ProgramRun run = Run(arguments);

  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.standardOutput, expected);
  EXPECT_EQ(run.standardError, "") << "no progress bar when standard error is no terminal";
}

TEST_F(ConvertToolTest, RejectedNameIsReportedAndTheOthersConvert) {
  const fs::path first = Tile("E001N01.AVG");
  const fs::path notes = source_.Path() / "notes.txt";
  // The bad name stands between two good tiles, so the test shows both that the run goes on after
  // it and that earlier work is kept.
  WriteBytes(notes, "not a tile");
  const fs::path last = Tile("E002N02.MIN");

  const ProgramRun run =
      Run({"-o", destination_.Text(), first.string(), notes.string(), last.string()});

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardOutput,
            CompletedLine(first, 14400, 14400) + CompletedLine(last, 14400, 14400));
  EXPECT_EQ(run.standardError, notes.string() + ": Wrong file name pattern\n");
  EXPECT_EQ(
      FileNamesIn(destination_.Path()),
      (std::vector<std::string>{"E001N01a.mid", "E001N01a.mif", "E002N02l.mid", "E002N02l.mif"}));
}

TEST_F(ConvertToolTest, MissingInputFailsOnlyThatInput) {
  // The name is a valid one but no such file is written, so the failure comes from opening the
  // input and not from the name rules.
  const fs::path missing = source_.Path() / "E005N05.AVG";
  const fs::path present = Tile("E006N06.AVG");

  const ProgramRun run = Run({"-o", destination_.Text(), missing.string(), present.string()});

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardOutput, CompletedLine(present, 14400, 14400));
  EXPECT_EQ(run.standardError, missing.string() + ": No such file or directory\n");
}

TEST_F(ConvertToolTest, FolderStandsForTheTilesDirectlyInIt) {
  // Written in the reverse of the order expected in the report, which goes by name; the lower-case
  // w sorts after the upper-case E. The output names keep the case of the tile's name.
  const fs::path w003 = Tile("w003s03.min");
  const fs::path e002 = Tile("E002N02.MAX");
  const fs::path e001 = Tile("E001N01.AVG");
  WriteBytes(source_.Path() / "readme.txt", "skipped without a word");
  const fs::path nested = source_.Path() / "E009N09.AVG";  // a folder named like a tile
  fs::create_directory(nested);
  // A proper tile one level down. Without `-r` it must be neither converted nor mentioned, as the
  // empty standard error below confirms.
  WriteGeneratedTile(nested, "E008N08.AVG", Positive);

  const ProgramRun run = Run({"-o", destination_.Text(), source_.Text()});

  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.standardOutput, CompletedLine(e001, 14400, 14400) +
                                    CompletedLine(e002, 14400, 14400) +
                                    CompletedLine(w003, 14400, 14400));
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(FileNamesIn(destination_.Path()),
            (std::vector<std::string>{"E001N01a.mid", "E001N01a.mif", "E002N02h.mid",
                                      "E002N02h.mif", "w003s03l.mid", "w003s03l.mif"}));
}

TEST_F(ConvertToolTest, FilesNamedLikeTilesThatFailTheRulesAreNamedOncePerFolder) {
  // Each name breaks the pattern in its own way: a latitude of 95, a hemisphere letter X, a
  // longitude of 200, and a longitude of only two digits.
  const fs::path good = Tile("E001N01.AVG");
  // Their grids follow from no name: any bytes do.
  for (const char* name : {"e006n95.max", "X006N45.MIN", "E200N10.AVG", "E06N45.AVG"}) {
    WriteBytes(source_.Path() / name, "misnamed");
  }
  WriteBytes(source_.Path() / "readme.txt", "no tile, not named like one");
  const fs::path below = source_.Path() / "SW";
  fs::create_directory(below);
  WriteBytes(below / "W500S10.SW", "misnamed");
  // This file is met twice: the scan of the source folder counts it, making five with the four
  // above, and as an argument of its own it also gets a separate message.
  const fs::path named = source_.Path() / "W190N10.AVG";
  WriteBytes(named, "misnamed");

  const ProgramRun run =
      Run({"-r", "-o", destination_.Text(), source_.Text() + "/", named.string()});

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardOutput, CompletedLine(good, 14400, 14400));
  // The folder is printed as typed, with its trailing slash. The example given is the first name
  // in byte order, E06N45.AVG, and a folder with a single such file gets the singular wording.
  EXPECT_EQ(run.standardError,
            source_.Text() +
                "/: 5 files named like tiles fail the tile name rules and were not converted, "
                "such as E06N45.AVG\n" +
                below.string() +
                ": 1 file named like a tile fails the tile name rules and was not converted: "
                "W500S10.SW\n" +
                named.string() + ": Wrong file name pattern\n");
  EXPECT_EQ(FileNamesIn(destination_.Path()),
            (std::vector<std::string>{"E001N01a.mid", "E001N01a.mif"}));

  const ProgramRun scanOnly = Run({"-o", destination_.Text(), below.string()});
  EXPECT_EQ(scanOnly.exitStatus, 1) << "nothing converted was all that was asked for";
}

TEST_F(ConvertToolTest, SecondInputForTheSamePairIsRefused) {
  // Fills each tile with one value of its own, so that the data file written later tells which
  // input it came from.
  const auto tileIn = [&](const std::string& folder, const std::string& name, std::int16_t value) {
    fs::create_directory(source_.Path() / folder);
    return WriteGeneratedTile(source_.Path() / folder, name, [value](int, int) { return value; });
  };
  const fs::path first = tileIn("a", "E010N10.AVG", 1);
  const fs::path sameName = tileIn("b", "E010N10.AVG", 2);
  // The name is accepted without its dot too, and leads to the same two output names.
  const fs::path withoutDot = tileIn("c", "E010N10AVG", 3);

  // The first tile is given again at the end: even the very same path is refused the second time
  // and not converted again.
  const ProgramRun run = Run({"-o", destination_.Text(), first.string(), sameName.string(),
                              withoutDot.string(), first.string()});

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardOutput, CompletedLine(first, 14400, 14400));
  const std::string refusal = ": Skipped: " + destination_.Text() + "/E010N10a.mif and " +
                              destination_.Text() + "/E010N10a.mid are written for " +
                              first.string() + "\n";
  EXPECT_EQ(run.standardError,
            sameName.string() + refusal + withoutDot.string() + refusal + first.string() + refusal);
  EXPECT_EQ(FileNamesIn(destination_.Path()),
            (std::vector<std::string>{"E010N10a.mid", "E010N10a.mif"}));
  // The first line is five characters long and holds the first tile's 1; a 2 or 3 would mean that
  // a refused input had overwritten the pair.
  EXPECT_EQ(FileBytes(destination_.Path() / "E010N10a.mid").substr(0, 5), " 1 \r\n");
}

TEST_F(ConvertToolTest, WorkerCountDoesNotChangeTheFilesWritten) {
  // Kinds, hemispheres and latitudes are mixed so that the workers handle tiles of different sizes
  // at the same time.
  const std::vector<std::string> names{"E000N00.AVG", "W010N55.MIN", "E020N72.MAX", "E030S77.AVG",
                                       "E040N85.SW",  "W050S01.SW",  "E060S60.SW",  "w070n10.max",
                                       "E080N49.MIN", "E090S90.AVG"};
  std::vector<std::string> tiles;
  for (const std::string& name : names) tiles.push_back(Tile(name, MixedValue).string());
  WriteTile(source_.Path() / "E100N00.AVG", {5, 5, 6});  // short: read as mostly missing
  tiles.push_back((source_.Path() / "E100N00.AVG").string());

  for (const bool fuse : {false, true}) {
    SCOPED_TRACE(fuse ? "fused" : "unfused");
    TemporaryFolder oneWorker;
    TemporaryFolder eightWorkers;
    for (const auto& [workers, folder] : {std::pair{"1", &oneWorker}, {"8", &eightWorkers}}) {
      std::vector<std::string> arguments{"-j", workers, "-o", folder->Text()};
      if (fuse) arguments.push_back("--fuse");
      arguments.insert(arguments.end(), tiles.begin(), tiles.end());
      ASSERT_EQ(Run(arguments).exitStatus, 0);
    }
    const std::vector<std::string> written = FileNamesIn(oneWorker.Path());
    // Eleven tiles must give 22 files. Without this count, two empty folders would compare as
    // equal and the test would pass.
    ASSERT_EQ(written.size(), 2 * tiles.size());
    ASSERT_EQ(FileNamesIn(eightWorkers.Path()), written);
    for (const std::string& name : written) {
      EXPECT_EQ(FileBytes(oneWorker.Path() / name), FileBytes(eightWorkers.Path() / name)) << name;
    }
  }
}

TEST_F(ConvertToolTest, BareTileNameIsReadFromAndWrittenToTheCurrentDirectory) {
  Tile("E001N01.AVG");

  const ProgramRun run = Run({"E001N01.AVG"});

  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  // The report repeats the bare name as it was typed, not a full path.
  EXPECT_EQ(run.standardOutput, CompletedLine("E001N01.AVG", 14400, 14400));
  EXPECT_TRUE(fs::is_regular_file(source_.Path() / "E001N01a.mif"));
  EXPECT_TRUE(fs::is_regular_file(source_.Path() / "E001N01a.mid"));
}

TEST_F(ConvertToolTest, ShortTileConvertsWithAWarningOnStandardError) {
  const fs::path tile = source_.Path() / "E001N01.AVG";
  // Only these 100 values are above sea level; the 14300 filled in as missing are dropped by
  // default, hence 14400 values but 100 objects in the report. A warning leaves the exit status at
  // 0.
  WriteTile(tile, std::vector<std::int16_t>(100, 9));

  const ProgramRun run = Run({"-o", destination_.Text(), tile.string()});

  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.standardOutput, CompletedLine(tile, 14400, 100));
  EXPECT_EQ(run.standardError,
            tile.string() +
                ": Warning: the tile file holds only 100 of the 14400 values expected; the rest "
                "were taken as missing (-32767).\n");
}

TEST_F(ConvertToolTest, FailedConversionIsReportedAndTheOthersGoOn) {
  // A folder where the geometry file should go makes the final rename fail,
  // whatever the user's rights.
  fs::create_directory(destination_.Path() / "E001N01a.mif");
  const fs::path blocked = Tile("E001N01.AVG");
  const fs::path free = Tile("E002N02.AVG");

  const ProgramRun run = Run({"-o", destination_.Text(), blocked.string(), free.string()});

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardOutput, CompletedLine(free, 14400, 14400));
  EXPECT_TRUE(run.standardError.starts_with(blocked.string() + ": Cannot write "))
      << run.standardError;
  // E001N01a.mif in this list is the blocking folder itself; the blocked tile's .mid must not be
  // there.
  EXPECT_EQ(FileNamesIn(destination_.Path()),
            (std::vector<std::string>{"E001N01a.mif", "E002N02a.mid", "E002N02a.mif"}))
      << "no partial or temporary file is left behind";
}

TEST_F(ConvertToolTest, ProgressBarOnATerminalIsClearedAtTheEnd) {
  const fs::path tile = Tile("E001N01.AVG");
  const std::vector<std::string> arguments{"-o", destination_.Text(), tile.string()};

  const ProgramRun shown = Run(arguments, ErrorStream::kTerminal);
  std::vector<std::string> quietArguments = arguments;
  quietArguments.insert(quietArguments.begin(), "-q");
  const ProgramRun quiet = Run(quietArguments, ErrorStream::kTerminal);

  EXPECT_EQ(shown.exitStatus, 0);
  EXPECT_EQ(shown.standardOutput, CompletedLine(tile, 14400, 14400));
  const std::string finalBar = "[########################################] 1/1 tiles";
  // With one tile the bar is drawn once. It is then overwritten with as many blanks as it has
  // characters, and the last return puts the cursor back at the start of an empty line.
  EXPECT_EQ(shown.standardError, "\r" + finalBar + "\r" + std::string(finalBar.size(), ' ') + "\r");
  EXPECT_EQ(quiet.exitStatus, 0);
  EXPECT_EQ(quiet.standardError, "");
}

TEST_F(ConvertToolTest, InterruptionFinishesTheTilesUnderWayAndLeavesNoTemporaryFile) {
  std::vector<std::string> arguments{"-j", "2", "-o", destination_.Text()};
  const fs::path tile = Tile("E001N01.AVG");
  // The same tile again and again, each time under another name.
  const std::vector<std::string> tiles = CopiesOfTile(source_.Path(), tile, 400);
  arguments.insert(arguments.end(), tiles.begin(), tiles.end());
  RunningProgram program(kConvertTool, arguments, source_.Path());
  // The signal must wait for the first output: sent sooner, it could end the program before it was
  // ready to handle it.
  program.WaitForOutput();
  program.SendSignal(SIGINT);
  const ProgramRun run = program.Wait();

  EXPECT_EQ(run.exitStatus, 128 + SIGINT);
  EXPECT_NE(run.standardError.find("interrupted"), std::string::npos) << run.standardError;
  const std::vector<std::string> written = FileNamesIn(destination_.Path());
  // All 400 copies would give 800 files, two for each.
  EXPECT_LT(written.size(), 800u) << "the run stopped early";
  for (const std::string& name : written) {
    EXPECT_TRUE(name.ends_with(".mif") || name.ends_with(".mid")) << name;
    if (name.ends_with(".mid")) {
      // Every value is 7, so each line takes 5 bytes and a complete data file 72000.
      EXPECT_EQ(fs::file_size(destination_.Path() / name), 14400u * std::string(" 7 \r\n").size())
          << name << " is complete";
    }
  }
  std::istringstream lines(run.standardOutput);
  std::size_t reported = 0;
  for (std::string line; std::getline(lines, line);) ++reported;
  EXPECT_EQ(written.size(), 2 * reported) << "every tile reported has its pair, and only those";
}

TEST_F(ConvertToolTest, UsageErrorsExitWithStatusTwo) {
  // No folder can be created below a file.
  const std::string folderBelowAFile = (source_.Path() / "E001N01.AVG" / "maps").string();
  const std::vector<std::vector<std::string>> cases{
      {},
      {"-q"},
      {"-z", "E001N01.AVG"},
      {"--fuse=1", "E001N01.AVG"},
      {"E001N01.AVG", "-j"},
      {"-j", "0", "E001N01.AVG"},
      {"-j", "four", "E001N01.AVG"},
      {"-j", "-3", "E001N01.AVG"},
      {"-o"},
      {"-o", folderBelowAFile, "E001N01.AVG"},
  };
  // The tile exists, so no case can fail for want of its input, and it is also the file that the
  // impossible output folder lies below.
  Tile("E001N01.AVG");
  for (const auto& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_NE(run.standardError.find("globetile-convert --help"), std::string::npos);
  }
  // Output goes to the working directory by default, so any pair converted by mistake would show
  // up here.
  EXPECT_EQ(FileNamesIn(source_.Path()), std::vector<std::string>{"E001N01.AVG"})
      << "a usage error converts nothing";
}

TEST_F(ConvertToolTest, HelpAndVersionGoToStandardOutput) {
  const ProgramRun help = Run({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_TRUE(help.standardOutput.starts_with(
      "Usage: globetile-convert [--fuse] [--all-values] [--kind avg,min,max]\n"));
  EXPECT_EQ(help.standardError, "");

  const ProgramRun version = Run({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.standardOutput, "globetile-convert " GLOBETILE_VERSION "\n");
}

}  // namespace
}  // namespace globetile::testing
