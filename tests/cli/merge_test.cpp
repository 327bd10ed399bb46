// --merge NAME: the merged pair against the pairs each square and tile of
// the same run writes on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/globe10/globe10_file_name.h"
#include "engine/tile/tile_grid.h"
#include "fifo_input.h"
#include "generated_tile.h"
#include "globe10_fixture.h"
#include "png_picture.h"
#include "program_run.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConvertTool = GLOBETILE_CONVERT_PATH;

// Columns 96 to 119 of a degree are -500, and single missing columns recur every 37. Elsewhere
// four neighbours share a value between -150 and 1649: row 2, column 9 gives 10 + 2 * 9 - 150 =
// -122. The same function fills the GLOBE file and both tiles.
std::int16_t Terrain(int row, int column) {
  if (column % 120 > 95) return -500;
  if (column % 37 == 2) return kMissingValue;
  return static_cast<std::int16_t>((row * 5 + column / 4 * 9) % 1800 - 150);
}

// The text after the header: everything past the line " ".
std::string Objects(const std::string& mif) {
  // The blank line after "Data" belongs to the header, so what remains can be appended to another
  // file's objects as it is.
  const std::string end = "Data\r\n \r\n";
  const std::size_t at = mif.find(end);
  EXPECT_NE(at, std::string::npos);
  return mif.substr(at + end.size());
}

// Defined as whatever Objects leaves, so header and objects together are exactly the file's text.
std::string Header(const std::string& mif) {
  return mif.substr(0, mif.size() - Objects(mif).size());
}

// The pair a report line names: "g10g E006N49.AVG: ..." or "E006N45.AVG: ...".
std::string PairBase(const std::string& line) {
  // The label ends at the first colon followed by a space.
  const std::string label = line.substr(0, line.find(": "));
  // Without a space rfind returns npos, and adding 1 wraps to 0, so a tile's label is taken whole.
  // For "g10g E006N49.AVG" the text after the space is kept.
  const std::string tile = fs::path(label.substr(label.rfind(' ') + 1)).filename().string();
  const std::string kind = tile.substr(8);
  // The extension starts at position 8, after seven characters of corner and a dot, so
  // "E006N49.AVG" becomes "E006N49a". Anything but AVG and MIN counts as a maximum.
  const char letter = kind == "AVG" ? 'a' : kind == "MIN" ? 'l' : 'h';
  return tile.substr(0, 7) + letter;
}

// Each test starts from one GLOBE file and two tiles. The range E004N48:E006N49 is three degrees
// by two, so with both kinds asked for there are six average and six maximum squares, and each
// kind gains one tile, giving seven pairs a kind to merge.
class MergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const Globe10FileName name = KnownGlobe10Name("g10g");
    Globe10Rows rows;
    // Both bands are needed because the range of squares in Convert covers latitudes 48 and 49.
    for (const int latitude : {48, 49}) FillGlobe10Band(rows, name, latitude, Terrain);
    WriteSparseGlobe10(source_.Path() / "g10g", name, rows);
    WriteGeneratedTile(source_.Path(), "E020N45.AVG", Terrain);
    WriteGeneratedTile(source_.Path(), "E021N45.MAX", Terrain);
  }

  ProgramRun Convert(const fs::path& folder, const std::vector<std::string>& options) {
    // The options last, so that theirs win.
    std::vector<std::string> arguments{"-q",
                                       "-j",
                                       "6",
                                       "-o",
                                       folder.string(),
                                       "--kind",
                                       "avg,max",
                                       "--squares",
                                       "E004N48:E006N49"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // The inputs follow the options, squares' file first, and stay the same for merged and
    // unmerged runs, so their reports can be compared.
    arguments.insert(arguments.end(), {"g10g", "E020N45.AVG", "E021N45.MAX"});
    return RunProgram(kConvertTool, arguments, source_.Path());
  }

  TemporaryFolder source_;
  TemporaryFolder destination_;
};

// One header, then each square's and tile's objects exactly as its own pair
// holds them, in the order of the report; the report's lines unchanged, and
// after them one for each merged pair, with its squares and objects.
TEST_F(MergeTest, MergedPairHoldsEveryPairsObjectsInReportOrder) {
  const std::vector<std::vector<std::string>> optionSets{
      {},
      {"--fuse", "--skip-missing"},
      {"--fuse", "--palette", "hypsometric"},
      {"--all-values", "--native-grid", "--kind", "avg"},
  };
  int runs = 0;
  for (const std::vector<std::string>& options : optionSets) {
    SCOPED_TRACE(::testing::PrintToString(options));
    const fs::path own = destination_.Path() / ("own" + std::to_string(++runs));
    const fs::path merged = destination_.Path() / ("merged" + std::to_string(runs));
    const ProgramRun plain = Convert(own, options);
    ASSERT_EQ(plain.exitStatus, 0) << plain.standardError;
    std::vector<std::string> mergeOptions = options;
    mergeOptions.insert(mergeOptions.begin(), {"--merge", "lux"});
    const ProgramRun run = Convert(merged, mergeOptions);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;

    std::map<char, std::pair<std::string, std::string>> expected;  // by kind letter
    std::map<char, std::pair<int, int>> counted;                   // squares and objects
    for (const std::string& line : Lines(plain.standardOutput)) {
      const std::string base = PairBase(line);
      auto& [squares, objects] = counted[base.back()];
      ++squares;
      objects += std::stoi(line.substr(line.find("into") + 4));
      const std::string mif = FileBytes(own / (base + ".mif"));
      auto& [mifText, midText] = expected[base.back()];
      if (mifText.empty()) mifText = Header(mif);
      mifText += Objects(mif);
      midText += FileBytes(own / (base + ".mid"));
    }
    std::string report = plain.standardOutput;
    for (const auto& [letter, counts] : counted) {
      const std::string base = (merged / (std::string("lux") + letter)).string();
      report += base + ".mif and " + base + ".mid: " + std::to_string(counts.first) +
                (counts.first == 1 ? " square" : " squares") + " merged into " +
                std::to_string(counts.second) + " objects\n";
    }
    EXPECT_EQ(run.standardOutput, report);
    std::vector<std::string> names;
    for (const auto& [letter, texts] : expected) {
      const std::string base = std::string("lux") + letter;
      EXPECT_EQ(FileBytes(merged / (base + ".mif")), texts.first) << base;
      EXPECT_EQ(FileBytes(merged / (base + ".mid")), texts.second) << base;
      names.insert(names.end(), {base + ".mid", base + ".mif"});
    }
    EXPECT_EQ(FileNamesIn(merged), names);
  }
}

// The merged picture spans the box of the kind's squares (here 4 to 21 east,
// 45 to 50 north); each square's own preview sits at its place in it, and
// the rest is transparent. Its world file places the box.
TEST_F(MergeTest, MergedPictureHoldsEverySquaresPreviewInItsPlace) {
  const fs::path own = destination_.Path() / "own";
  const fs::path merged = destination_.Path() / "merged";
  const ProgramRun plain = Convert(own, {"--preview", "--fuse", "--palette", "grey"});
  ASSERT_EQ(plain.exitStatus, 0) << plain.standardError;
  const ProgramRun run =
      Convert(merged, {"--preview", "--fuse", "--palette", "grey", "--merge", "lux"});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;

  struct Box {
    char letter;
    int west, south, east, north;
    std::vector<std::string> squares;  // south-west corners: E004N48 ...
  };
  const Box boxes[] = {
      {'a',
       4,
       45,
       21,
       50,
       {"E004N48", "E005N48", "E006N48", "E004N49", "E005N49", "E006N49", "E020N45"}},
      {'h',
       4,
       45,
       22,
       50,
       {"E004N48", "E005N48", "E006N48", "E004N49", "E005N49", "E006N49", "E021N45"}},
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.letter);
    const std::string base = std::string("lux") + box.letter;
    const Picture picture = Decode(merged / (base + ".png"));
    const auto width = static_cast<std::uint32_t>((box.east - box.west) * 120);
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, static_cast<std::uint32_t>((box.north - box.south) * 120));
    std::vector<Rgba> expected(picture.pixels.size(), Rgba{0, 0, 0, 0});
    for (const std::string& square : box.squares) {
      const Picture own_ = Decode(own / (square + box.letter + ".png"));
      ASSERT_EQ(own_.width, 120u);
      const int longitude = std::stoi(square.substr(1, 3));
      const int latitude = std::stoi(square.substr(5, 2));
      const int top = (box.north - latitude - 1) * 120;
      const int left = (longitude - box.west) * 120;
      for (int row = 0; row < 120; ++row) {
        for (int column = 0; column < 120; ++column) {
          expected[static_cast<std::size_t>(top + row) * width +
                   static_cast<std::size_t>(left + column)] = own_.At(row, column);
        }
      }
    }
    std::size_t wrong = 0;
    for (std::size_t index = 0; index < expected.size(); ++index) {
      wrong += !(picture.pixels[index] == expected[index]);
    }
    EXPECT_EQ(wrong, 0u);
    std::istringstream world(FileBytes(merged / (base + ".pgw")));
    std::vector<double> numbers;
    for (double number; world >> number;) numbers.push_back(number);
    ASSERT_EQ(numbers.size(), 6u);
    EXPECT_DOUBLE_EQ(numbers[0], 1.0 / 120);
    EXPECT_DOUBLE_EQ(numbers[3], -1.0 / 120);
    EXPECT_DOUBLE_EQ(numbers[4], box.west + 1.0 / 240);
    EXPECT_DOUBLE_EQ(numbers[5], box.north - 1.0 / 240);
  }
  EXPECT_EQ(FileNamesIn(merged),
            (std::vector<std::string>{"luxa.mid", "luxa.mif", "luxa.pgw", "luxa.png",
                                      "luxa.png.aux.xml", "luxh.mid", "luxh.mif", "luxh.pgw",
                                      "luxh.png", "luxh.png.aux.xml"}));
}

// A merged pair that cannot be committed is not written, says why and fails
// the run; an earlier merged pair of that name stays as it was.
TEST_F(MergeTest, PairThatCannotBeCommittedIsNotWrittenAndFailsTheRun) {
  const fs::path folder = destination_.Path() / "maps";
  // A folder already bearing the name of the .mid stands in the way of that file, so the maximum
  // pair can't be put in place while the average pair can.
  fs::create_directories(folder / "luxh.mid");
  WriteBytes(folder / "luxh.mif", "earlier");
  const ProgramRun run = Convert(folder, {"--merge=lux"});
  // Status 1 is a run that failed in its work; usage errors in these tests give 2.
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(
      run.standardError.find("globetile-convert: " + (folder / "luxh.mif").string() + " and " +
                             (folder / "luxh.mid").string() + " were not written: "),
      std::string::npos)
      << run.standardError;
  EXPECT_EQ(FileBytes(folder / "luxh.mif"), "earlier");
  EXPECT_TRUE(fs::exists(folder / "luxa.mif")) << "the other kind's pair is whole";
  // The listing also shows that no partial files remain from the pair that failed.
  EXPECT_EQ(FileNamesIn(folder),
            (std::vector<std::string>{"luxa.mid", "luxa.mif", "luxh.mid", "luxh.mif"}));
}

// The text of a merged pair that was not written, for `base` in `folder`.
std::string NotWritten(const fs::path& folder, const std::string& base) {
  return (folder / (base + ".mif")).string() + " and " + (folder / (base + ".mid")).string() +
         " were not written: ";
}

// Anything that keeps an input given out of the merged pairs keeps them from
// being written: the earlier ones stay, and the run fails.
TEST_F(MergeTest, AnInputLeftOutKeepsTheEarlierMergedPairs) {
  MakeFifo(source_.Path() / "E022N45.AVG");
  WriteBytes(source_.Path() / "E200N45.AVG", std::string(100, 'x'));
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"missing tile", {"E030N45.AVG"}},
      {"FIFO", {"E022N45.AVG"}},
      {"skipped duplicate", {"E020N45.AVG"}},
      {"refused name", {"E200N45.AVG"}},
      {"box the files hold in part", {"--squares", "E089N49:E090N49"}},
  };
  int runs = 0;
  for (const auto& [what, arguments] : cases) {
    SCOPED_TRACE(what);
    const fs::path folder = destination_.Path() / std::to_string(++runs);
    fs::create_directory(folder);
    for (const char* name : {"luxa.mif", "luxa.mid", "luxh.mif", "luxh.mid"}) {
      WriteBytes(folder / name, "earlier");
    }
    std::vector<std::string> options{"--merge", "lux"};
    options.insert(options.end(), arguments.begin(), arguments.end());
    const ProgramRun run = Convert(folder, options);
    EXPECT_EQ(run.exitStatus, 1) << run.standardError;
    for (const char* base : {"luxa", "luxh"}) {
      EXPECT_NE(
          run.standardError.find(NotWritten(folder, base) + "not every tile of it was converted"),
          std::string::npos)
          << run.standardError;
    }
    EXPECT_EQ(FolderContents(folder), (std::map<std::string, std::string>{
                                          {"luxa.mid", "earlier"},
                                          {"luxa.mif", "earlier"},
                                          {"luxh.mid", "earlier"},
                                          {"luxh.mif", "earlier"},
                                      }));
  }
}

// Squares that hold no object (land at sea level, without --all-values)
// make no merged pair: an earlier one is worth more, and the run succeeds,
// as it does for squares left out as empty. --keep-empty writes it.
TEST_F(MergeTest, PairOfNoObjectIsNotWrittenUnlessAskedFor) {
  const fs::path folder = destination_.Path() / "maps";
  fs::create_directory(folder);
  WriteBytes(folder / "levela.mif", "earlier");
  WriteBytes(folder / "levela.mid", "earlier");
  const std::vector<std::string> arguments{
      "-q", "-o", folder.string(), "--squares", "E004N40:E005N40", "--merge", "level", "g10g"};
  const ProgramRun run = RunProgram(kConvertTool, arguments, source_.Path());
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_NE(run.standardError.find((folder / "levela.mif").string() + " and " +
                                   (folder / "levela.mid").string() +
                                   " would hold no object and were not written; --keep-empty "
                                   "writes them"),
            std::string::npos)
      << run.standardError;
  EXPECT_EQ(FileBytes(folder / "levela.mif"), "earlier");

  std::vector<std::string> keepEmpty = arguments;
  keepEmpty.push_back("--keep-empty");
  const ProgramRun kept = RunProgram(kConvertTool, keepEmpty, source_.Path());
  EXPECT_EQ(kept.exitStatus, 0) << kept.standardError;
  EXPECT_EQ(Objects(FileBytes(folder / "levela.mif")), "");
  EXPECT_EQ(FileBytes(folder / "levela.mid"), "");

  // A GeoPackage's kind of cells is one table.
  std::vector<std::string> inGeoPackage = arguments;
  inGeoPackage.insert(inGeoPackage.begin(), {"--format", "gpkg"});
  const ProgramRun written = RunProgram(kConvertTool, inGeoPackage, source_.Path());
  EXPECT_EQ(written.exitStatus, 0) << written.standardError;
  EXPECT_NE(written.standardError.find(
                (folder / "level.gpkg").string() +
                ", table levela would hold no object and was not written; --keep-empty writes it"),
            std::string::npos)
      << written.standardError;
  EXPECT_FALSE(fs::exists(folder / "level.gpkg"));
}

// A picture is a file of the commit: a folder at its name keeps the pair it
// shows from being written, per tile and merged alike.
TEST_F(MergeTest, FolderAtThePicturesNameKeepsTheEarlierPair) {
  const std::pair<std::vector<std::string>, std::string> runs[] = {
      {{"--preview"}, "E020N45a"},
      {{"--preview", "--merge", "lux"}, "luxa"},
  };
  int trial = 0;
  for (const auto& [options, base] : runs) {
    SCOPED_TRACE(base);
    for (const char* blocked : {".png", ".pgw"}) {
      const fs::path folder = destination_.Path() / std::to_string(++trial);
      fs::create_directories(folder / (base + blocked));
      WriteBytes(folder / (base + ".mif"), "earlier");
      WriteBytes(folder / (base + ".mid"), "earlier");
      const ProgramRun run = Convert(folder, options);
      EXPECT_EQ(run.exitStatus, 1) << run.standardError;
      EXPECT_NE(run.standardError.find("Cannot write " + (folder / (base + blocked)).string() +
                                       ": Is a directory"),
                std::string::npos)
          << run.standardError;
      EXPECT_EQ(FileBytes(folder / (base + ".mif")), "earlier");
      EXPECT_EQ(FileBytes(folder / (base + ".mid")), "earlier");
    }
  }
}

// A pair written without --preview leaves a picture of its name as it
// stood, which may be the user's own, and says that it no longer shows it.
TEST_F(MergeTest, PictureLeftBesideAPairWrittenWithoutPreviewIsSaid) {
  for (const std::string base : {"E020N45a", "luxa"}) {
    SCOPED_TRACE(base);
    const fs::path folder = destination_.Path() / base;
    fs::create_directory(folder);
    WriteBytes(folder / (base + ".png"), "mine");
    const ProgramRun run =
        Convert(folder, base == "luxa" ? std::vector<std::string>{"--merge", "lux"}
                                       : std::vector<std::string>{});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_NE(run.standardError.find((folder / (base + ".png")).string() +
                                     " was left as it stood and no longer shows the map beside it"),
              std::string::npos)
        << run.standardError;
    EXPECT_EQ(FileBytes(folder / (base + ".png")), "mine");
  }
}

// With --sync, a merged run's lines claim the merged pairs: none comes out
// before they are committed and synced.
TEST_F(MergeTest, SyncedLinesWaitForTheMergedPairs) {
  const fs::path folder = destination_.Path() / "maps";
  RunningProgram run(kConvertTool,
                     {"-q", "-j", "1", "--sync", "--fuse", "--kind", "avg,min,max", "--squares",
                      "E000N40:E089N49", "--merge", "lux", "-o", folder.string(), "g10g"},
                     source_.Path());
  run.WaitForOutput();
  const bool mergedFirst = fs::exists(folder / "luxa.mif") && fs::exists(folder / "luxh.mid");
  const ProgramRun finished = run.Wait();
  ASSERT_EQ(finished.exitStatus, 0) << finished.standardError;
  EXPECT_TRUE(mergedFirst) << "a line came out before the merged pairs were in place";
}

// What a merged run reports of the squares it left out or could not vouch
// for names the merged pair, which is what it writes, and no pair of their
// own, which it never writes.
TEST_F(MergeTest, ReportNamesTheMergedPairNotPairsOfTheSquaresOwn) {
  const fs::path folder = destination_.Path() / "maps";
  const ProgramRun twice = Convert(folder, {"--merge", "lux", "E020N45.AVG"});
  EXPECT_EQ(twice.exitStatus, 1);
  EXPECT_TRUE(twice.standardError.starts_with(
      "E020N45.AVG: Skipped: " + (folder / "luxa.mif").string() + " and " +
      (folder / "luxa.mid").string() + " take its square from E020N45.AVG\n"))
      << twice.standardError;
  EXPECT_NE(
      twice.standardError.find(NotWritten(folder, "luxa") + "not every tile of it was converted"),
      std::string::npos)
      << twice.standardError;

  // Damage that shows only in the checksum, once every square was merged.
  GzipFile(source_.Path() / "g10g", source_.Path() / "g10g.gz");
  std::string compressed = FileBytes(source_.Path() / "g10g.gz");
  compressed[compressed.size() - 8] = static_cast<char>(compressed[compressed.size() - 8] ^ 1);
  WriteBytes(source_.Path() / "g10g.gz", compressed);
  const fs::path damagedFolder = destination_.Path() / "damaged";
  const ProgramRun damaged = RunProgram(kConvertTool,
                                        {"-q", "--merge", "lux", "--squares", "E004N48:E006N49",
                                         "-o", damagedFolder.string(), "g10g.gz"},
                                        source_.Path());
  EXPECT_EQ(damaged.exitStatus, 1);
  EXPECT_EQ(damaged.standardError,
            "globetile-convert: " + (damagedFolder / "luxa.mif").string() + " and " +
                (damagedFolder / "luxa.mid").string() +
                " were not written: a GLOBE 1.0 file it takes from was not read soundly\n"
                "g10g.gz: Cannot read g10g.gz: the gzip stream is corrupt (incorrect data "
                "check)\n");
  EXPECT_EQ(FileNamesIn(damagedFolder), std::vector<std::string>{});
}

TEST_F(MergeTest, NameWithAFolderIsAUsageError) {
  // Values that do not name a plain file in the output folder.
  for (const char* name : {"maps/lux", "..", ""}) {
    SCOPED_TRACE(name);
    const ProgramRun run = Convert(destination_.Path(), {"--merge", name});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.standardError.find("--merge"), std::string::npos) << run.standardError;
  }
  // The refusal comes before any map is written.
  EXPECT_TRUE(FileNamesIn(destination_.Path()).empty());
}

}  // namespace
}  // namespace globetile::testing
