// The tool under the limits that shells and services set (ulimit -v, -f, -n):
// what a limit stops fails on its own, with the system's reason, or the run
// does with less; the run never dies of it and never leaves part of a pair.
#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "globe10_fixture.h"
#include "tool_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

// Only async-signal-safe calls: these run in the child before exec.
void LimitInChild(int resource, rlim_t value) {
  rlimit limit{};
  getrlimit(resource, &limit);
  limit.rlim_cur = value;
  if (setrlimit(resource, &limit) != 0) _exit(125);
}

std::vector<std::string> FileNamesOf(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  for (const std::string& path : paths) names.push_back(fs::path(path).filename().string());
  return names;
}

class ResourceLimits : public ToolFixture {
 protected:
  ProgramRun RunLimited(std::vector<std::string> arguments, int resource, rlim_t value) const {
    return Run(arguments, [resource, value] { LimitInChild(resource, value); });
  }
};

// What a run may say when memory runs short: fewer threads, the jobs and
// squares that found no memory (or a call the system refused with ENOMEM),
// the merged pair they leave short, and the GLOBE 1.0 file left unchecked.
bool SaidForWantOfMemory(const std::string& line) {
  return line.starts_with("globetile-convert: only ") ||
         line.starts_with("globetile-convert: cannot start a thread to read") ||
         line.ends_with(": Out of memory") || line.ends_with(": out of memory") ||
         line.ends_with(": Cannot allocate memory") ||
         line.find(": Out of memory compressing ") != std::string::npos ||
         line.ends_with(" were not written: not every tile of it was converted") ||
         line.find("could not be checked") != std::string::npos;
}

// A run under a limit on memory ends with 0 or 1, never by a signal, and
// says only what the want of memory explains. False where the limit left
// too little for the program to be loaded at all.
bool EndedForWantOfMemory(const ProgramRun& run) {
  if (run.exitStatus == 127) return false;
  EXPECT_TRUE(run.exitStatus == 0 || run.exitStatus == 1)
      << "exit status " << run.exitStatus << "\n"
      << run.standardError;
  for (const std::string& line : Lines(run.standardError)) {
    EXPECT_TRUE(SaidForWantOfMemory(line)) << line;
  }
  return true;
}

// Memory that runs out on the reader thread, in a job or while starting the
// workers: swept over limits from too little to enough, so that each of
// them is met whatever the build's own needs.
TEST_F(ResourceLimits, MemoryThatRunsOutFailsWhatItHitsAndNeverEndsTheRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than these limits leave";
#endif
  const fs::path globe10 = source_.Path() / "g10g";
  WriteSparseGlobe10(globe10, KnownGlobe10Name("g10g"), {});
  const std::vector<std::string> inputs{"-q",
                                        "-j",
                                        "8",
                                        "--keep-empty",
                                        "--squares",
                                        "E006N45:E007N46",
                                        globe10.string(),
                                        Tile("E120N10.AVG").string(),
                                        Tile("E121N10.AVG").string()};
  const auto withDestination = [&inputs](const fs::path& folder) {
    std::vector<std::string> arguments{"-o", folder.string()};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    return arguments;
  };
  ASSERT_EQ(Run(withDestination(destination_.Path())).exitStatus, 0);
  const std::map<std::string, std::string> unlimited = FolderContents(destination_.Path());
  ASSERT_EQ(unlimited.size(), 12u);

  int shortRuns = 0;
  for (rlim_t megabytes = 10; megabytes <= 70; megabytes += 3) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    const TemporaryFolder folder;
    const ProgramRun run = RunLimited(withDestination(folder.Path()), RLIMIT_AS, megabytes << 20);
    if (!EndedForWantOfMemory(run)) continue;
    if (run.exitStatus == 1) ++shortRuns;
    const std::map<std::string, std::string> written = FolderContents(folder.Path());
    for (const auto& [name, bytes] : written) {
      ASSERT_TRUE(unlimited.contains(name)) << name << " is left over";
      EXPECT_EQ(bytes, unlimited.at(name)) << name;
      const std::string partner =
          name.substr(0, name.size() - 1) + (name.ends_with(".mif") ? "d" : "f");
      EXPECT_TRUE(written.contains(partner)) << name << " stands alone";
    }
  }
  EXPECT_GT(shortRuns, 0) << "no limit tried ran short of memory";
}

// A large valid colour table; `lines` of them.
std::string LongColourTable(int lines) {
  std::string text;
  for (int line = 0; line < lines; ++line) {
    text += std::to_string(line) + " " + std::to_string(line % 256) + " 0 0\n";
  }
  return text;
}

// Memory that runs out while the palette is read, or on a worker while the
// merged pair and its picture settle a square: each limit, from too little
// to enough, ends the run with "Out of memory" or less, never an abort.
TEST_F(ResourceLimits, MemoryThatRunsOutInAMergeOrItsPaletteFailsTheRunWithoutAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than these limits leave";
#endif
  const fs::path table = source_.Path() / "long.txt";
  WriteBytes(table, LongColourTable(1 << 20));  // about 14 MB
  const fs::path globe10 = source_.Path() / "g10g";
  WriteSparseGlobe10(globe10, KnownGlobe10Name("g10g"), {});
  // Tiles of many colours, whose pictures take a byte for each channel.
  std::vector<std::string> colourful;
  for (const char* name : {"E006N44.AVG", "E007N44.AVG", "E008N44.AVG", "E009N44.AVG"}) {
    colourful.push_back(WriteGeneratedTile(source_.Path(), name, [](int row, int column) {
                          return static_cast<std::int16_t>((row * 131 + column * 17) % 3000 + 1);
                        }).string());
  }
  struct Case {
    const char* name;
    std::vector<std::string> inputs;
    rlim_t step;  // MB; the merge meets its failures in narrow ranges
  };
  const Case cases[] = {
      {"merged with pictures",
       {"-q", "-j", "4", "--preview", "--palette", "hypsometric", "--merge", "m", "--keep-empty",
        "--squares", "E006N45:E009N47", globe10.string(), colourful[0], colourful[1], colourful[2],
        colourful[3]},
       2},
      {"a long palette", {"-q", "--palette", table.string(), Tile("E122N10.AVG").string()}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int shortRuns = 0;
    for (rlim_t megabytes = 10; megabytes <= 100; megabytes += c.step) {
      SCOPED_TRACE(std::to_string(megabytes) + " MB");
      const TemporaryFolder folder;
      std::vector<std::string> arguments{"-o", folder.Text()};
      arguments.insert(arguments.end(), c.inputs.begin(), c.inputs.end());
      const ProgramRun run = RunLimited(arguments, RLIMIT_AS, megabytes << 20);
      if (EndedForWantOfMemory(run) && run.exitStatus == 1) ++shortRuns;
    }
    EXPECT_GT(shortRuns, 0) << "no limit tried ran short of memory";
  }
}

// A file that would outgrow the limit on file size fails its tile with the
// system's reason; the tiles that fit are written.
TEST_F(ResourceLimits, FileSizeLimitFailsTheTilesThatOutgrowIt) {
  const std::vector<std::string> large{Tile("E120N10.AVG").string(), Tile("E121N10.AVG").string()};
  const std::vector<std::string> small{
      WriteGeneratedTile(source_.Path(), "E120N85.AVG", [](int, int) { return 7; }).string(),
      WriteGeneratedTile(source_.Path(), "E121N85.AVG", [](int, int) { return 7; }).string()};
  const ProgramRun run = RunLimited(
      {"-q", "-j", "2", "-o", destination_.Text(), large[0], small[0], large[1], small[1]},
      RLIMIT_FSIZE, 1 << 20);

  EXPECT_EQ(run.exitStatus, 1) << run.standardError;
  EXPECT_EQ(run.standardError, large[0] + ": Cannot write " + destination_.Text() +
                                   "/E120N10a.mif: File too large\n" + large[1] +
                                   ": Cannot write " + destination_.Text() +
                                   "/E121N10a.mif: File too large\n");
  EXPECT_EQ(FileNamesIn(destination_.Path()), PairFileNames(FileNamesOf(small)));
  for (const std::string& name : FileNamesOf(small)) ExpectConverted(destination_.Path(), name);
}

// Eight workers need more descriptors than a limit of 16 leaves: fewer run,
// which is said once, and every tile is converted.
TEST_F(ResourceLimits, LowDescriptorLimitRunsFewerWorkersAndConvertsEveryTile) {
  const std::vector<std::string> tiles = CopiesOfTile(source_.Path(), Tile("E099N10.AVG"), 200);
  std::vector<std::string> arguments{"--fuse", "-q", "-j", "8", "-o", destination_.Text()};
  arguments.insert(arguments.end(), tiles.begin(), tiles.end());
  const ProgramRun run = RunLimited(arguments, RLIMIT_NOFILE, 16);

  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  ASSERT_EQ(Lines(run.standardError).size(), 1u) << run.standardError;
  EXPECT_TRUE(run.standardError.starts_with("globetile-convert: only ")) << run.standardError;
  EXPECT_TRUE(run.standardError.ends_with(
      " of 8 workers run within the limit of 16 open files (ulimit -n)\n"))
      << run.standardError;
  EXPECT_EQ(Lines(run.standardOutput).size(), tiles.size());
  EXPECT_EQ(FileNamesIn(destination_.Path()), PairFileNames(FileNamesOf(tiles)));
}

}  // namespace
}  // namespace globetile::testing
