// One tile's conversion next to moving the same bytes: in-process, its rate
// of output against the rate at which this machine's page cache takes those
// bytes; as a whole process that replaces an existing pair, against `cp` of
// the pair, since both start a process and write the same bytes, and against
// `cp` to other names then `mv -f` onto the pair, which on ext4 pays for the
// write-out that a rename replacing a file starts, as the tool does.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/mif/mif_pair_format.h"
#include "engine/mif/output_names.h"
#include "engine/pass/conversion_pass.h"

namespace {

using namespace globetile;
using namespace globetile::bench;
namespace fs = std::filesystem;

constexpr int kRepetitions = 41;
constexpr const char* kTileName = "E010N45.AVG";
constexpr std::size_t kWritePiece = 64 * 1024;

double TimePass(const TileConversion& conversion, const RunPlan& plan) {
  const auto start = std::chrono::steady_clock::now();
  const ConversionReport report = ConvertTile(conversion, plan, StatusHook());
  const double seconds = SecondsSince(start);
  if (!report.completed) std::fprintf(stderr, "conversion failed: %s\n", report.failure.c_str());
  return seconds;
}

// Writes `bytes` in 64 KB pieces into a new file at `path`, the old one
// removed first: the pass too frees the pages of the pair it replaces. No
// rename replaces a file here, which on ext4 would start writing it out.
void WriteAnew(const fs::path& path, const std::string& bytes) {
  fs::remove(path);
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  for (std::size_t done = 0; descriptor >= 0 && done < bytes.size();) {
    const ssize_t written =
        write(descriptor, bytes.data() + done, std::min(kWritePiece, bytes.size() - done));
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  if (descriptor < 0 || close(descriptor) != 0) std::perror(path.c_str());
}

struct Pair {
  std::string mif;
  std::string mid;

  std::size_t Bytes() const { return mif.size() + mid.size(); }
  bool operator==(const Pair&) const = default;
};

Pair ReadPair(const fs::path& folder, const OutputNames& names) {
  return {FileBytes(folder / names.mifFileName), FileBytes(folder / names.midFileName)};
}

double TimeWrites(const fs::path& folder, const OutputNames& names, const Pair& pair) {
  const auto start = std::chrono::steady_clock::now();
  WriteAnew(folder / names.mifFileName, pair.mif);
  WriteAnew(folder / names.midFileName, pair.mid);
  return SecondsSince(start);
}

std::vector<std::string> ToolCommand(const std::string& tool, const fs::path& output,
                                     const fs::path& tile) {
  return {tool, "-q", "-j", "1", "-o", output.string(), tile.string()};
}

struct Medians {
  double pass = 0;
  double write = 0;
  double copy = 0;
  double copyAndMove = 0;
  double tool = 0;
  std::optional<double> reference;
};

void PrintMedians(const Medians& medians, std::size_t pairBytes) {
  const double bytes = static_cast<double>(pairBytes);
  std::printf("  in-process, one worker:\n");
  std::printf("    ConvertTile                  %8.3f ms  %5.2f GB/s  (aim: at least 1 GB/s)\n",
              medians.pass * 1e3, bytes / medians.pass / 1e9);
  std::printf("    the same bytes written       %8.3f ms  %5.2f GB/s  (the page cache's rate)\n",
              medians.write * 1e3, bytes / medians.write / 1e9);
  std::printf("    ConvertTile reaches          %8.2f of the page cache's rate\n",
              medians.write / medians.pass);
  std::printf("  whole processes, replacing the pair:\n");
  std::printf("    cp of the pair               %8.3f ms\n", medians.copy * 1e3);
  std::printf("    cp, then mv -f onto the pair %8.3f ms\n", medians.copyAndMove * 1e3);
  std::printf(
      "    globetile-convert            %8.3f ms  %5.2f x cp  %5.2f x cp + mv -f  (aim: at most"
      " 1.0 x cp on tmpfs, 1.2 on disk)\n",
      medians.tool * 1e3, medians.tool / medians.copy, medians.tool / medians.copyAndMove);
  if (medians.reference) {
    std::printf("    reference globetile-convert  %8.3f ms  %5.2f x cp  %5.2f x cp + mv -f\n",
                *medians.reference * 1e3, *medians.reference / medians.copy,
                *medians.reference / medians.copyAndMove);
  }
}

// The least of each whole process's runs: what the machine's load added
// least to, and so what moves least from one run of the benchmark to the next.
void PrintLeast(const std::vector<double>& copy, const std::vector<double>& tool,
                const std::vector<double>& reference) {
  const auto least = [](const std::vector<double>& runs) {
    return *std::min_element(runs.begin(), runs.end());
  };
  std::printf("  whole processes, the least of %d runs:\n", kRepetitions);
  std::printf("    cp of the pair               %8.3f ms\n", least(copy) * 1e3);
  std::printf("    globetile-convert            %8.3f ms  %5.2f x cp\n", least(tool) * 1e3,
              least(tool) / least(copy));
  if (!reference.empty()) {
    std::printf("    reference globetile-convert  %8.3f ms  %5.2f x cp\n", least(reference) * 1e3,
                least(reference) / least(copy));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const BenchArguments arguments = ParseBenchArguments(argc, argv);
  const ScratchFolder scratch(arguments.scratchParent);
  const fs::path tiles = scratch.Subfolder("tiles");
  const fs::path output = scratch.Subfolder("output");
  const fs::path copies = scratch.Subfolder("copies");
  const fs::path staged = scratch.Subfolder("staged");
  const fs::path moved = scratch.Subfolder("moved");
  const fs::path writes = scratch.Subfolder("writes");
  const fs::path referenceOutput = scratch.Subfolder("reference");
  const fs::path tile = tiles / kTileName;
  WriteTerrainTile(tile, 1.0);

  // Band 1, unfused, above sea level only: every one of the 14400 cells is
  // land.
  const TileConversion conversion{ReadTileName(kTileName).value(), tiles};
  RunPlan plan;
  plan.options.aboveSeaLevelOnly = true;
  plan.format = PlannedFormat(DefaultOutputFormat(), nullptr, false);
  plan.destination = output.string();
  const OutputNames names = DeriveOutputNames(kTileName);
  const std::vector<std::string> copyCommand{"cp", (output / names.mifFileName).string(),
                                             (output / names.midFileName).string(),
                                             copies.string()};
  const std::vector<std::string> stageCommand{"cp", (output / names.mifFileName).string(),
                                              (output / names.midFileName).string(),
                                              staged.string()};
  const std::vector<std::string> moveCommand{"mv", "-f", (staged / names.mifFileName).string(),
                                             (staged / names.midFileName).string(), moved.string()};
  const auto copyAndMove = [&] {
    return RunChild(stageCommand).seconds + RunChild(moveCommand).seconds;
  };
  const std::vector<std::string> toolCommand = ToolCommand(GLOBETILE_CONVERT_PATH, output, tile);
  const std::vector<std::string> referenceCommand =
      ToolCommand(arguments.referenceTool, referenceOutput, tile);
  const bool withReference = !arguments.referenceTool.empty();

  // Warm the caches and create every pair, so that each run replaces one.
  TimePass(conversion, plan);
  const Pair pair = ReadPair(output, names);
  RunChild(copyCommand);
  copyAndMove();
  TimeWrites(writes, names, pair);
  if (withReference) {
    RunChild(referenceCommand);
    if (ReadPair(referenceOutput, names) != pair) {
      std::fprintf(stderr, "the reference tool wrote another pair than this build\n");
      return 1;
    }
  }

  // In-process and whole-process runs are interleaved apart: a child between
  // two passes would leave them colder caches than either measure has alone.
  std::vector<double> pass, write, copy, copyMove, tool, reference;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    pass.push_back(TimePass(conversion, plan));
    write.push_back(TimeWrites(writes, names, pair));
  }
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    copy.push_back(RunChild(copyCommand).seconds);
    copyMove.push_back(copyAndMove());
    tool.push_back(RunChild(toolCommand).seconds);
    if (withReference) reference.push_back(RunChild(referenceCommand).seconds);
  }
  if (ReadPair(output, names) != pair) {
    std::fprintf(stderr, "globetile-convert wrote another pair than ConvertTile\n");
    return 1;
  }

  std::printf(
      "band-1 AVG tile, unfused, 14400 objects, pair of %zu bytes, in %s;"
      " medians of %d runs%s\n",
      pair.Bytes(), arguments.scratchParent.c_str(), kRepetitions,
      withReference ? "; the reference wrote the same bytes" : "");
  Medians medians{Median(pass),     Median(write), Median(copy),
                  Median(copyMove), Median(tool),  std::nullopt};
  if (withReference) medians.reference = Median(reference);
  PrintMedians(medians, pair.Bytes());
  PrintLeast(copy, tool, reference);
  return 0;
}
