// The whole pass through real files, for the tiles that conversion_fuzzer
// converts into memory: the tile written to a folder, the pair committed
// beside it under the folder's lock. The pass must report what it did, leave
// exactly the tile and its pair in the folder, read no byte past the grid,
// and commit a pair that agrees with itself and with the tile.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/mif/output_names.h"
#include "engine/pass/conversion_pass.h"
#include "expected_objects.h"
#include "fuzz_case.h"
#include "fuzz_check.h"
#include "output_pair_check.h"
#include "read_counter.h"
#include "reference_text.h"
#include "scratch_folder.h"
#include "testkit/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using namespace globetile;
using fuzz::Require;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The stream's state carries a failed open or write as well, and flushing brings a late one to
  // light before the pass reads the file.
  Require(static_cast<bool>(file.flush()), "the tile can be written");
}

std::string ReadFile(const fs::path& path) {
  Require(fs::is_regular_file(path), "a written output file exists");
  return testkit::FileBytes(path);
}

void CheckReport(const ConversionReport& report, const std::vector<std::string>& statusCalls,
                 const fuzz::FuzzCase& fuzzCase, std::size_t objectCount) {
  Require(report.completed && report.failure.empty(), "the conversion completes");
  Require(report.valueCount == fuzzCase.grid.ValueCount(), "the grid's value count is reported");
  Require(report.objectCount == static_cast<int>(objectCount), "the object count is reported");
  Require(report.completionMessage == CompletionMessage(report.valueCount, report.objectCount),
          "the completion message states the counts");
  // The whole list is compared, so a missing, repeated or swapped call fails too.
  Require(statusCalls ==
              std::vector<std::string>{std::string(kProcessingUnderWay), report.completionMessage},
          "the status hook hears both texts");
  // Lengths are compared in bytes, not values: for a grid of 121 x 121 values, 29282 bytes, a file
  // of 29281 must already be warned of as short.
  const auto byteSize = static_cast<std::size_t>(fuzzCase.grid.ByteSize());
  const std::size_t fileSize = fuzzCase.tileBytes.size();
  if (fileSize < byteSize) {
    Require(report.warning.starts_with("Warning: the tile file holds only "), "short file warned");
  } else if (fileSize > byteSize) {
    Require(report.warning.starts_with("Warning: the tile file is longer"), "long file warned");
  } else {
    Require(report.warning.empty(), "a tile of the right size gets no warning");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::FormEveryReferenceText();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // DecodeFuzzCase reads the choice bytes unchecked and subtracts their count from `size`, which
  // would wrap around for a shorter input.
  if (size < fuzz::kChoiceBytes) return 0;
  fuzz::FuzzCase fuzzCase = fuzz::DecodeFuzzCase(data, size);
  ConversionSettings& settings = fuzzCase.settings;
  const fs::path& folder = fuzz::ScratchFolder();
  // Source and destination are one folder, so that the count of files below covers all that the
  // pass leaves beside the tile.
  settings.sourceDirectory = folder.string();
  settings.destinationDirectory = folder.string();
  const fs::path tilePath = folder / settings.tileFileName;
  WriteFile(tilePath, fuzzCase.tileBytes);

  const OutputNames names = DeriveOutputNames(settings.tileFileName);
  std::vector<std::string> statusCalls;
  // Made after the tile is written and asked before ReadFile opens the pair, so that the fuzzer's
  // own file work stays outside the stretch being measured.
  const fuzz::ReadCounter readCounter;
  const ConversionReport report =
      ConversionPass(settings, [&](const std::string& status) { statusCalls.push_back(status); });
  fuzz::RequireReadAtMost(readCounter, fuzzCase.grid.ByteSize());

  // The fuse choice is decoded independently of the kind, so it can be set for a discrete tile
  // too; one object per included value is expected there all the same.
  const bool fused = settings.fuseEqualCells == 1 && settings.dataKind != fuzz::kDiscreteText;
  std::vector<fuzz::ExpectedObject> expected;
  fuzz::FindExpectedObjects(fuzzCase.grid, fuzzCase.tileBytes, fused,
                            settings.aboveSeaLevelOnly == 1, expected);
  CheckReport(report, statusCalls, fuzzCase, expected.size());
  // The three are the tile, the .mif and the .mid; a temporary or lock file left behind would
  // raise the count.
  Require(std::distance(fs::directory_iterator(folder), fs::directory_iterator()) == 3,
          "only the tile and its pair are left in the folder");
  fuzz::CheckOutputPair(ReadFile(folder / names.mifFileName), ReadFile(folder / names.midFileName),
                        settings, expected);

  // File names change with the input, so the next run would not overwrite these: left in place,
  // they would add to its count and break the check for three.
  fs::remove(tilePath);
  fs::remove(folder / names.mifFileName);
  fs::remove(folder / names.midFileName);
  return 0;
}
