/*
 * Reads small tiles value by value and checks the decoding, the handling of files shorter or
 * longer than the grid, and the errors on opening. The reader is given the expected length in
 * bytes, two for each value, and ValuesHeld reports how many whole values lie within it.
 */
#include "tile/tile_reader.h"

#include <gtest/gtest.h>

#include "tile/tile_grid.h"
#include "tile_fixture.h"

namespace globetile {
namespace {

using testing::TemporaryFolder;
using testing::WriteBytes;

TEST(TileReader, ReadsSixteenBitLittleEndianTwosComplement) {
  TemporaryFolder folder;
  const auto path = folder.Path() / "tile";
  // The length is passed explicitly because the bytes include a zero, which would end a C string.
  // The low byte comes first: D2 04 is 0x04D2, or 1234, and 01 80 is 0x8001, or -32767.
  WriteBytes(path, std::string("\x01\x80\x00\x80\xFF\xFF\xD2\x04\xFF\x7F", 10));
  TileReader reader(path.string(), 10);
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(reader.NextValue(), -32767);
  EXPECT_EQ(reader.NextValue(), -32768);
  EXPECT_EQ(reader.NextValue(), -1);
  EXPECT_EQ(reader.NextValue(), 1234);
  EXPECT_EQ(reader.NextValue(), 32767);
  EXPECT_EQ(reader.ValuesHeld(), 5);
  EXPECT_EQ(reader.Failure(), "");
  EXPECT_FALSE(reader.IsLongerThanExpected());
}

TEST(TileReader, ValuesPastTheEndOfAShortFileAreMissing) {
  TemporaryFolder folder;
  const auto path = folder.Path() / "tile";
  // Two whole values and half of a third.
  WriteBytes(path, std::string("\x05\x00\x06\x00\x07", 5));
  // Eight bytes are expected and five are there, so the odd last byte is dropped and the last two
  // of four values are missing. A short file is not a failure.
  TileReader reader(path.string(), 8);
  EXPECT_EQ(reader.NextValue(), 5);
  EXPECT_EQ(reader.NextValue(), 6);
  EXPECT_EQ(reader.NextValue(), kMissingValue);
  EXPECT_EQ(reader.NextValue(), kMissingValue);
  EXPECT_EQ(reader.ValuesHeld(), 2);
  EXPECT_EQ(reader.Failure(), "");
}

TEST(TileReader, NeverReadsPastTheGridOfALongFile) {
  TemporaryFolder folder;
  const auto path = folder.Path() / "tile";
  // Larger than one read chunk, so the limit must hold across chunks.
  std::vector<std::int16_t> values(20000, 9);
  // The limit of 20000 bytes ends after index 9999, so 4 is the last value allowed and the 1
  // behind it must never appear; the 9s elsewhere would reveal a stop at the wrong place.
  values[9999] = 4;
  values[10000] = 1;
  testing::WriteTile(path, values);
  TileReader reader(path.string(), 20000);
  std::int16_t last = 0;
  for (int i = 0; i < 10000; ++i) last = reader.NextValue();
  EXPECT_EQ(last, 4);
  EXPECT_EQ(reader.ValuesHeld(), 10000);
  EXPECT_TRUE(reader.IsLongerThanExpected());
  // Asking for more than the grid holds yields missing values, not the file's bytes.
  EXPECT_EQ(reader.NextValue(), kMissingValue);
}

TEST(TileReader, ErrorsCarryThePathAndTheSystemsText) {
  TemporaryFolder folder;
  const auto missing = folder.Path() / "E000N00.AVG";
  TileReader absent(missing.string(), 28800);
  EXPECT_FALSE(absent.IsOpen());
  EXPECT_EQ(absent.Error(),
            "Cannot open the tile " + missing.string() + ": No such file or directory");

  // The folder exists, so this error concerns what the path is, not its absence.
  TileReader directory(folder.Text(), 28800);
  EXPECT_FALSE(directory.IsOpen());
  EXPECT_EQ(directory.Error(), "Cannot open the tile " + folder.Text() + ": Not a regular file");
}

}  // namespace
}  // namespace globetile
