// Arbitrary tile contents and lengths, of every kind and band, fused or not,
// with or without the sea-level option, converted into memory: the pass must
// neither crash nor meet undefined behaviour, must never read a byte past the
// grid, and must write, byte for byte, the pair that the reference texts give
// for the objects the tile holds. Committing real files is left to
// conversion_files_fuzzer, so that this one runs through whole tiles fast.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/text_output.h"
#include "engine/mif/mif_writer.h"
#include "engine/pass/pair_text.h"
#include "engine/pass/settings_record.h"
#include "engine/tile/tile_reader.h"
#include "exact_pair_check.h"
#include "expected_objects.h"
#include "fuzz_case.h"
#include "fuzz_check.h"
#include "memory_tile.h"
#include "read_counter.h"
#include "reference_text.h"

namespace {

using namespace globetile;
using fuzz::Require;

// The whole text of the record's pair, its values taken from `source`, as
// the pass writes it: the header, then every object. Returns the number of
// objects.
int WritePairText(GridValueSource& source, const ConversionSettings& settings, OutputBuffer& mif,
                  OutputBuffer& mid) {
  MifMidWriter(mif, mid).WriteMifHeader(TileKindOf(settings));
  return WritePairObjects(source, OptionsOf(settings), nullptr, mif, mid);
}

// What the reader says of the file once the whole grid was read.
void CheckReader(const TileReader& reader, const fuzz::FuzzCase& fuzzCase) {
  const auto byteSize = static_cast<std::size_t>(fuzzCase.grid.ByteSize());
  const std::size_t fileSize = fuzzCase.tileBytes.size();
  Require(reader.Failure().empty(), "a tile in memory reads without failure");
  Require(reader.ValuesHeld() == static_cast<std::int64_t>(std::min(fileSize, byteSize) / 2),
          "the reader counts the values the file holds, up to the grid's");
  Require(reader.IsLongerThanExpected() == (fileSize > byteSize),
          "the reader tells a file longer than its grid");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::FormEveryReferenceText();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < fuzz::kChoiceBytes) return 0;
  const fuzz::FuzzCase fuzzCase = fuzz::DecodeFuzzCase(data, size);
  const ConversionSettings& settings = fuzzCase.settings;
  // Kept from one input to the next, so that their memory serves them all.
  static fuzz::MemoryTile tile;
  static TextOutput mif;
  static TextOutput mid;
  static std::vector<fuzz::ExpectedObject> objects;
  tile.Hold(fuzzCase.tileBytes);
  mif.Clear();
  mid.Clear();

  const fuzz::ReadCounter readCounter;
  TileReader reader(tile.Path(), fuzzCase.grid);
  Require(reader.IsOpen(), "a tile in memory opens");
  const int objectCount = WritePairText(reader, settings, mif.Buffer(), mid.Buffer());
  fuzz::RequireReadAtMost(readCounter, fuzzCase.grid.ByteSize());
  CheckReader(reader, fuzzCase);

  const bool fused = settings.fuseEqualCells == 1 && settings.dataKind != fuzz::kDiscreteText;
  fuzz::FindExpectedObjects(fuzzCase.grid, fuzzCase.tileBytes, fused,
                            settings.aboveSeaLevelOnly == 1, objects);
  Require(objectCount == static_cast<int>(objects.size()), "the object count is the tile's");
  fuzz::CheckExactPair(mif.Text(), mid.Text(), settings, objects);
  return 0;
}
