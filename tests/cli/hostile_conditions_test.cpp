// The tool run the way cron, shells and containers run it: closed or full
// standard streams, a reader of its output that goes away, a terminal that
// closes, a process limit, folders that hold nothing or odd entries, paths
// with newlines. None of it may put a report line into a pair, leave a
// temporary file or pass a failure off as success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "generated_tile.h"
#include "globe10_fixture.h"
#include "program_run.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

// Both macros must expand to a string; the sync test spells out globetile-convert as the prefix of
// its message, so this path has to end in that file name.
constexpr const char* kConvertTool = GLOBETILE_CONVERT_PATH;
constexpr const char* kCutTool = GLOBETILE_CUT_PATH;

// Heights run from 1 to 7, so no cell is zero or negative: row 2, column 4 gives 1 + 6 = 7, and
// row 3, column 4 wraps back to 1 + 0 = 1.
std::int16_t Positive(int row, int column) {
  return static_cast<std::int16_t>(1 + (row + column) % 7);
}

// GoogleTest builds a new fixture object for each test, so no test sees files of another. Inputs
// go below source_ and results below destination_, which keeps the inputs out of the lists of
// output names that the tests compare.
class HostileConditions : public ::testing::Test {
 protected:
  // The file is written on each call, so a test calls this before it starts the tool or while it
  // builds the argument list.
  fs::path Tile(const std::string& name) const {
    return WriteGeneratedTile(source_.Path(), name, Positive);
  }

  // Four band-1 tiles, one of them short so that it also warns.
  std::vector<std::string> FourTiles() const {
    std::vector<std::string> paths;
    for (const char* name : {"E001N01.AVG", "E002N01.MIN", "E003N01.MAX"}) {
      paths.push_back(Tile(name).string());
    }
    // Just 100 values, all 5. The tile still converts, so the four tiles stand for eight output
    // files.
    const fs::path shortTile = source_.Path() / "E004N01.AVG";
    WriteTile(shortTile, std::vector<std::int16_t>(100, 5));
    paths.push_back(shortTile.string());
    return paths;
  }

  // The exit status is handed back unchecked, since many tests expect a failure. An empty
  // prepareChild leaves the child as it is.
  ProgramRun Run(const std::vector<std::string>& arguments,
                 const ChildPreparation& prepareChild = {}) const {
    return RunProgram(kConvertTool, arguments, source_.Path(), ErrorStream::kFile, prepareChild);
  }

  // Returns the names found in the folder afterwards, whatever the exit status was. A caller that
  // cares about status or messages passes run; null drops them.
  std::vector<std::string> Convert(const fs::path& folder, const std::vector<std::string>& inputs,
                                   const ChildPreparation& prepareChild = {},
                                   ProgramRun* run = nullptr) const {
    // The two workers asked for here are the 2 in "only 1 of 2 workers", which the test without
    // threads looks for.
    std::vector<std::string> arguments{"-q", "-j", "2", "-o", folder.string()};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    const ProgramRun finished = Run(arguments, prepareChild);
    if (run) *run = finished;
    return FileNamesIn(folder);
  }

  // Only whole pairs: every file is a .mif or .mid, and every .mid has one
  // line per object of its .mif.
  static void ExpectOnlyWholePairs(const fs::path& folder) {
    // An ASSERT leaves only this function, so the calling test goes on. An empty folder passes;
    // tests that need a certain number of files check that themselves.
    for (const std::string& name : FileNamesIn(folder)) {
      ASSERT_TRUE(name.ends_with(".mif") || name.ends_with(".mid")) << name << " is left over";
      if (!name.ends_with(".mif")) continue;
      const std::string mif = FileBytes(folder / name);
      std::size_t objects = 0;
      // The comparison yields a bool, which adds 1 for a matching line and 0 for any other.
      for (const std::string& line : Lines(mif)) objects += line.starts_with("RECT ");
      // The check for .mif above ensures that there are four characters to cut: E001N01a.mif
      // becomes E001N01a.mid.
      const fs::path mid = folder / (name.substr(0, name.size() - 4) + ".mid");
      ASSERT_TRUE(fs::exists(mid)) << name << " has no attribute file";
      EXPECT_EQ(Lines(FileBytes(mid)).size(), objects) << name;
    }
  }

  TemporaryFolder source_;
  TemporaryFolder destination_;
};

TEST_F(HostileConditions, ClosedStandardStreamsNeverReachThePairs) {
  const std::vector<std::string> tiles = FourTiles();
  const fs::path expectedFolder = destination_.Path() / "expected";
  fs::create_directory(expectedFolder);
  // A run with its streams left alone supplies the bytes that each later run has to reproduce.
  Convert(expectedFolder, tiles);
  const auto expected = FolderContents(expectedFolder);
  // Two files for each of the four tiles. Without this check, two empty folders would compare as
  // equal.
  ASSERT_EQ(expected.size(), 8u);

  // POSIX hands out the lowest free descriptor. With descriptor 1 closed, the next file opened
  // could become standard output, and a report line would then land inside a pair. Closing stdin
  // as well moves the free numbers down to 0.
  const std::vector<std::pair<const char*, std::vector<int>>> cases{
      {"stdout", {STDOUT_FILENO}},
      {"stderr", {STDERR_FILENO}},
      {"both", {STDOUT_FILENO, STDERR_FILENO}},
      {"all three", {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}}};
  for (const auto& [name, closed] : cases) {
    SCOPED_TRACE(name);
    const fs::path folder = destination_.Path() / name;
    fs::create_directory(folder);
    ProgramRun run;
    // The init-capture gives the structured binding a name of its own, as some compilers refuse to
    // capture a binding directly. The reference stays valid because Convert returns only after the
    // run has finished.
    Convert(
        folder, tiles,
        [&closed = closed] {
          for (const int descriptor : closed) close(descriptor);
        },
        &run);
    // A closed stream counts as nobody wanting the report, so the run succeeds; the next test
    // shows that a full one is a failure.
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(FolderContents(folder), expected);
  }
}

TEST_F(HostileConditions, ReportThatCannotBeWrittenFailsTheRun) {
  // On Linux every write to this device fails with ENOSPC, which stands in for a full disk.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const fs::path tile = Tile("E001N01.AVG");
  struct Case {
    const char* tool;
    std::vector<std::string> arguments;
  };
  // The first case converts a tile and fails on its report line; the others have nothing to do but
  // print, and must fail all the same.
  const Case cases[] = {
      {kConvertTool, {"-q", "-o", destination_.Text(), tile.string()}},
      {kConvertTool, {"--help"}},
      {kConvertTool, {"--version"}},
      {kCutTool, {"--help"}},
      {kCutTool, {"--version"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + ::testing::PrintToString(c.arguments));
    const ProgramRun run = RunProgram(c.tool, c.arguments, source_.Path(), ErrorStream::kFile, [] {
      const int full = open("/dev/full", O_WRONLY);
      // If the device cannot be opened, standard output stays as it was and the expected status of
      // 1 exposes it.
      if (full >= 0) dup2(full, STDOUT_FILENO);
    });
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardError,
              fs::path(c.tool).filename().string() +
                  ": cannot write the report to standard output: No space left on device\n");
  }
}

TEST_F(HostileConditions, ReaderOfTheReportGoneEndsTheRunLikeCtrlC) {
  // A complete run would leave 400 pairs, or 800 files, so any smaller number below shows that the
  // tool stopped early.
  const std::vector<std::string> tiles = CopiesOfTile(source_.Path(), Tile("E001N01.AVG"), 400);
  ProgramRun run;
  Convert(
      destination_.Path(), tiles,
      [] {
        int ends[2];
        if (pipe(ends) != 0) _exit(126);
        // The pipe is made inside the child, so closing this end leaves no reader anywhere and the
        // first write to the other end meets a broken pipe.
        close(ends[0]);
        dup2(ends[1], STDOUT_FILENO);
      },
      &run);
  // The shell convention for death by signal: SIGPIPE is 13 on Linux, which gives 141.
  EXPECT_EQ(run.exitStatus, 128 + SIGPIPE);
  EXPECT_NE(run.standardError.find("interrupted; "), std::string::npos) << run.standardError;
  EXPECT_LT(FileNamesIn(destination_.Path()).size(), 800u);
  ExpectOnlyWholePairs(destination_.Path());
}

TEST_F(HostileConditions, ClosedTerminalEndsTheRunLikeCtrlC) {
  const std::vector<std::string> tiles = CopiesOfTile(source_.Path(), Tile("E001N01.AVG"), 400);
  std::vector<std::string> arguments{"-q", "-j", "2", "-o", destination_.Text()};
  arguments.insert(arguments.end(), tiles.begin(), tiles.end());
  RunningProgram program(kConvertTool, arguments, source_.Path());
  // The signal has to arrive while the conversion is under way, so the test waits for a first sign
  // of work before sending it.
  program.WaitForOutput();
  program.SendSignal(SIGHUP);
  const ProgramRun run = program.Wait();
  EXPECT_EQ(run.exitStatus, 128 + SIGHUP);
  EXPECT_LT(FileNamesIn(destination_.Path()).size(), 800u);
  ExpectOnlyWholePairs(destination_.Path());
}

// An unused user with a process limit of one: the tool may run, but no
// thread of it can start.
constexpr uid_t kUnusedUser = 54321;

// The group must change before the user, because after setuid the process no longer has the right
// to change its group. Soft and hard limit are both 1, so the tool cannot raise the limit again.
// Status 125 tells the tests that the preparation failed, and _exit keeps the child from running
// the exit handlers of the test program.
void BecomeUserWithoutThreads() {
  const rlimit one{1, 1};
  if (setrlimit(RLIMIT_NPROC, &one) != 0 || setgid(kUnusedUser) != 0 || setuid(kUnusedUser) != 0) {
    _exit(125);
  }
}

// LeakSanitizer checks at exit from a thread of its own, which this user
// cannot start; the leak check has no place in this test.
class LeakCheckOff {
 public:
  // The child inherits the environment, so the object must live until the tool has run. The option
  // is appended to keep the others: verbosity=1 becomes verbosity=1:detect_leaks=0.
  LeakCheckOff() {
#if defined(__SANITIZE_ADDRESS__)
    const char* options = std::getenv("ASAN_OPTIONS");
    if (options) previous_ = options;
    setenv("ASAN_OPTIONS", (previous_.value_or("") + ":detect_leaks=0").c_str(), 1);
#endif
  }
  ~LeakCheckOff() {
#if defined(__SANITIZE_ADDRESS__)
    // An unset variable and an empty one are told apart, so the environment ends up exactly as it
    // was.
    if (previous_) {
      setenv("ASAN_OPTIONS", previous_->c_str(), 1);
    } else {
      unsetenv("ASAN_OPTIONS");
    }
#endif
  }
  // A copy would restore the variable a second time, perhaps while the first object still needs it
  // changed.
  LeakCheckOff(const LeakCheckOff&) = delete;
  LeakCheckOff& operator=(const LeakCheckOff&) = delete;

 private:
  std::optional<std::string> previous_;
};

void BecomeUnusedUser() {
  if (setgid(kUnusedUser) != 0 || setuid(kUnusedUser) != 0) _exit(125);
}

// A destination that can be written but not opened (no read permission)
// cannot be synced: the pair stands and is reported, but the run does not
// pass for durable.
TEST_F(HostileConditions, SyncThatFailsNamesTheFolderAndFailsTheRun) {
  const fs::path tile = Tile("E001N01.AVG");
  // The unused user must be able to pass through both temporary folders to reach the tile and the
  // destination.
  fs::permissions(source_.Path(), fs::perms::all);
  const fs::path folder = destination_.Path() / "write-only";
  fs::create_directory(folder);
  fs::permissions(destination_.Path(), fs::perms::all);
  // Write and execute rights allow files to be created inside, while the missing read right makes
  // opening the folder itself fail with EACCES.
  fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                              fs::perms::group_exec | fs::perms::others_write |
                              fs::perms::others_exec);
  // Root opens any folder: the tool runs as a user without rights then.
  const ChildPreparation asUnusedUser = geteuid() == 0 ? BecomeUnusedUser : ChildPreparation();
  const ProgramRun run = Run({"-q", "--sync", "-o", folder.string(), tile.string()}, asUnusedUser);
  if (run.exitStatus == 125) GTEST_SKIP() << "cannot run the tool as an unused user here";
  // The names can be listed below only once the read right is back.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError, "globetile-convert: Cannot sync the file system of " +
                                   folder.string() + ": Permission denied\n");
  EXPECT_EQ(Lines(run.standardOutput).size(), 1u) << run.standardOutput;
  // The pair is complete although the status is 1.
  EXPECT_EQ(FileNamesIn(folder), (std::vector<std::string>{"E001N01a.mid", "E001N01a.mif"}));
}

TEST_F(HostileConditions, ThreadsThatCannotStartLeaveTheWorkToThoseThatDid) {
  if (geteuid() != 0) GTEST_SKIP() << "switching to a user without threads needs root";
  const LeakCheckOff leakCheckOff;
  for (const TemporaryFolder* folder : {&source_, &destination_}) {
    fs::permissions(folder->Path(), fs::perms::all);
  }
  std::vector<std::string> inputs = FourTiles();
  const fs::path globe10 = source_.Path() / "g10g";
  WriteSparseGlobe10(globe10, KnownGlobe10Name("g10g"), {});
  fs::permissions(globe10, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The range covers two by two squares, E010 to E011 and N10 to N11, so it adds four pairs.
  inputs.insert(inputs.end(), {"--squares", "E010N10:E011N11", globe10.string()});

  ProgramRun run;
  const std::vector<std::string> written =
      Convert(destination_.Path(), inputs, BecomeUserWithoutThreads, &run);
  // 125 comes from BecomeUserWithoutThreads; 127 is the usual status for a program that could not
  // be executed, which can happen when the user already has a process.
  if (run.exitStatus == 125 || run.exitStatus == 127) {
    GTEST_SKIP() << "cannot run the tool as a user limited to one process here";
  }
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_NE(run.standardError.find("cannot start a thread to read the GLOBE 1.0 files ("),
            std::string::npos)
      << run.standardError;
  EXPECT_NE(run.standardError.find("only 1 of 2 workers could be started ("), std::string::npos)
      << run.standardError;
  // Four tiles and four squares at two files each make 16: one worker did all the work.
  EXPECT_EQ(written.size(), 8u + 8u);
  ExpectOnlyWholePairs(destination_.Path());
}

TEST_F(HostileConditions, FolderWithNothingToConvertIsNamedAndFails) {
  const fs::path empty = source_.Path() / "empty";
  const fs::path other = source_.Path() / "other";
  fs::create_directories(empty);
  fs::create_directories(other / "E001N01.AVG");  // a folder, not a tile
  WriteBytes(other / "notes.txt", "no tile");

  // Comparing the whole of standard error also fixes the order of the messages, which is that of
  // the arguments.
  const ProgramRun nothing = Run({"-q", "-o", destination_.Text(), empty.string(), other.string()});
  EXPECT_EQ(nothing.exitStatus, 1);
  EXPECT_EQ(nothing.standardError, empty.string() + ": No tile or GLOBE 1.0 file in this folder\n" +
                                       other.string() +
                                       ": No tile or GLOBE 1.0 file in this folder\n");

  // Named all the same when something else converts, but then the run
  // succeeded.
  const ProgramRun some =
      Run({"-q", "-o", destination_.Text(), empty.string(), Tile("E001N01.AVG").string()});
  EXPECT_EQ(some.exitStatus, 0);
  EXPECT_EQ(some.standardError, empty.string() + ": No tile or GLOBE 1.0 file in this folder\n");
}

TEST_F(HostileConditions, OddEntriesOfAFolderAreReportedAsWhenNamed) {
  const fs::path folder = source_.Path() / "tiles";
  fs::create_directory(folder);
  // The link's target does not exist, so following it gives ENOENT.
  fs::create_symlink(folder / "gone", folder / "E001N01.AVG");
  // Opening a FIFO for reading normally blocks until a writer comes, so a tool that opened it
  // without looking first would hang here.
  ASSERT_EQ(mkfifo((folder / "E002N01.AVG").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", folder / "E003N01.AVG");
  WriteGeneratedTile(folder, "E004N01.AVG", Positive);

  const ProgramRun run = Run({"-q", "-o", destination_.Text(), folder.string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError, (folder / "E001N01.AVG").string() + ": No such file or directory\n" +
                                   (folder / "E002N01.AVG").string() + ": Not a regular file\n" +
                                   (folder / "E003N01.AVG").string() + ": Not a regular file\n");
  // The one sound tile is still converted and reported, though the run fails.
  EXPECT_EQ(Lines(run.standardOutput).size(), 1u);
}

TEST_F(HostileConditions, PathsThatWouldSplitTheirLineAreQuoted) {
  const fs::path folder = source_.Path() / "two\nlines";
  fs::create_directory(folder);
  WriteGeneratedTile(folder, "E001N01.AVG", Positive);
  // The last argument is an empty string; its message has to show it as a pair of quotes to be
  // visible at all.
  const ProgramRun run =
      Run({"-q", "-o", destination_.Text(), (folder / "E001N01.AVG").string(), ""});
  EXPECT_EQ(run.exitStatus, 1);
  const std::vector<std::string> lines = Lines(run.standardOutput);
  ASSERT_EQ(lines.size(), 1u);
  std::string quoted = "\"";
  quoted += source_.Text();
  // The doubled backslash stands for a backslash followed by the letter n, so the report line
  // stays one line.
  quoted += "/two\\nlines/E001N01.AVG\": ";
  EXPECT_TRUE(lines[0].starts_with(quoted)) << lines[0];
  EXPECT_EQ(run.standardError, "\"\": An empty argument names no file\n");
}

TEST_F(HostileConditions, RecursiveFolderTakesTheTreeOfTheCdRoms) {
  const fs::path root = source_.Path() / "cd";
  for (const auto& [folder, name] :
       {std::pair{"AVG", "E006N45.AVG"}, {"MIN", "E006N45.MIN"}, {"SW", "e006n45.sw"}}) {
    fs::create_directories(root / folder);
    WriteGeneratedTile(root / folder, name, Positive);
  }
  // The root holds only folders, so without -r there is nothing to convert and the run fails.
  const ProgramRun flat = Run({"-q", "-o", destination_.Text(), root.string()});
  EXPECT_EQ(flat.exitStatus, 1);
  EXPECT_TRUE(FileNamesIn(destination_.Path()).empty());

  const ProgramRun deep = Run({"-q", "-r", "-o", destination_.Text(), root.string()});
  EXPECT_EQ(deep.exitStatus, 0) << deep.standardError;
  const std::vector<std::string> lines = Lines(deep.standardOutput);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].starts_with((root / "AVG" / "E006N45.AVG").string() + ": "));
  EXPECT_TRUE(lines[2].starts_with((root / "SW" / "e006n45.sw").string() + ": "));
  // The suffix letter keeps AVG and MIN of the same square apart, and the case of the input name
  // is kept. Capitals sort before small letters, which puts e006n45d last.
  EXPECT_EQ(FileNamesIn(destination_.Path()),
            (std::vector<std::string>{"E006N45a.mid", "E006N45a.mif", "E006N45l.mid",
                                      "E006N45l.mif", "e006n45d.mid", "e006n45d.mif"}));
}

TEST_F(HostileConditions, NamesReadOnlyLenientlyConvertWithAWarning) {
  // A field counts as far as its digits go from its first character. The blank in " 12" makes it
  // 0, "045" is cut to the two digits of a latitude, and letters give 0 as well.
  const std::pair<const char*, const char*> cases[] = {
      {"E 12N45.AVG", "E000N45"}, {"E006N045.AVG", "E006N04"}, {"EabcNxx.AVG", "E000N00"}};
  for (const auto& [name, readAs] : cases) {
    SCOPED_TRACE(name);
    const fs::path tile = Tile(name);
    const ProgramRun run = Run({"-q", "-o", destination_.Text(), tile.string()});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.standardError,
              tile.string() +
                  ": Warning: the name does not follow XnnnYmm.AAA strictly; it was read as " +
                  readAs + "\n");
    EXPECT_EQ(Lines(run.standardOutput).size(), 1u);
  }
  // Small letters, the extreme values 180 and 90 and a two-letter extension are all within the
  // strict form, so no warning may appear.
  const ProgramRun strict = Run(
      {"-q", "-o", destination_.Text(), Tile("w180s90.max").string(), Tile("E006N45.SW").string()});
  EXPECT_EQ(strict.exitStatus, 0);
  EXPECT_EQ(strict.standardError, "");
}

}  // namespace
}  // namespace globetile::testing
