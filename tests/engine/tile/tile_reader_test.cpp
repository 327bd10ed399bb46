#include "engine/tile/tile_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/tile/tile_grid.h"
#include "tile_fixture.h"

namespace globetile {
namespace {

using testing::TemporaryFolder;
using testing::WriteBytes;

// The next `count` values, read `piece` at a time as rows are.
// A grid of one row of `values` values.
GridDescription OneRowOf(int values) {
  GridDescription grid;
  grid.columns = values;
  grid.rows = 1;
  return grid;
}

std::vector<std::int16_t> Read(TileReader& reader, std::size_t count, std::size_t piece) {
  std::vector<std::int16_t> values(count);
  for (std::size_t start = 0; start < count; start += piece) {
    reader.ReadValues(std::span(values).subspan(start, std::min(piece, count - start)));
  }
  return values;
}

TEST(TileReader, ReadsSixteenBitLittleEndianTwosComplement) {
  TemporaryFolder folder;
  const auto path = folder.Path() / "tile";
  WriteBytes(path, std::string("\x01\x80\x00\x80\xFF\xFF\xD2\x04\xFF\x7F", 10));
  TileReader reader(path.string(), OneRowOf(5));
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(Read(reader, 5, 2), (std::vector<std::int16_t>{-32767, -32768, -1, 1234, 32767}));
  EXPECT_EQ(reader.ValuesHeld(), 5);
  EXPECT_EQ(reader.Failure(), "");
  EXPECT_FALSE(reader.IsLongerThanExpected());
}

TEST(TileReader, ValuesPastTheEndOfAShortFileAreMissing) {
  TemporaryFolder folder;
  const auto path = folder.Path() / "tile";
  // Two whole values and half of a third.
  WriteBytes(path, std::string("\x05\x00\x06\x00\x07", 5));
  TileReader reader(path.string(), OneRowOf(4));
  EXPECT_EQ(Read(reader, 4, 3), (std::vector<std::int16_t>{5, 6, kMissingValue, kMissingValue}));
  EXPECT_EQ(reader.ValuesHeld(), 2);
  EXPECT_EQ(reader.Failure(), "");
}

TEST(TileReader, NeverReadsPastTheGridOfALongFile) {
  TemporaryFolder folder;
  const auto path = folder.Path() / "tile";
  // Larger than one read chunk, and read in pieces that end anywhere in a
  // chunk, so that the values and the limit must hold across chunks.
  std::vector<std::int16_t> values(50000);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int16_t>(i * 7);
  testing::WriteTile(path, values);
  TileReader reader(path.string(), OneRowOf(40000));
  EXPECT_TRUE(Read(reader, 40000, 7) ==
              std::vector<std::int16_t>(values.begin(), values.begin() + 40000));
  EXPECT_EQ(reader.ValuesHeld(), 40000);
  EXPECT_TRUE(reader.IsLongerThanExpected());
  // Asking for more than the grid holds yields missing values, not the file's
  // bytes.
  EXPECT_EQ(Read(reader, 3, 3), std::vector<std::int16_t>(3, kMissingValue));
}

// The file read is the one judged: a longer file put at its path while it is
// read says nothing of it.
TEST(TileReader, LengthIsThatOfTheFileOpened) {
  TemporaryFolder folder;
  const auto path = folder.Path() / "tile";
  testing::WriteTile(path, std::vector<std::int16_t>(4, 1));
  TileReader reader(path.string(), OneRowOf(4));
  ASSERT_TRUE(reader.IsOpen());
  const auto longer = folder.Path() / "longer";
  testing::WriteTile(longer, std::vector<std::int16_t>(6, 2));
  std::filesystem::rename(longer, path);
  EXPECT_EQ(Read(reader, 4, 4), std::vector<std::int16_t>(4, 1));
  EXPECT_FALSE(reader.IsLongerThanExpected());
}

TEST(TileReader, ErrorsCarryThePathAndTheSystemsText) {
  TemporaryFolder folder;
  const auto missing = folder.Path() / "E000N00.AVG";
  TileReader absent(missing.string(), OneRowOf(14400));
  EXPECT_FALSE(absent.IsOpen());
  EXPECT_EQ(absent.Failure(),
            "Cannot open the tile " + missing.string() + ": No such file or directory");

  TileReader directory(folder.Text(), OneRowOf(14400));
  EXPECT_FALSE(directory.IsOpen());
  EXPECT_EQ(directory.Failure(), "Cannot open the tile " + folder.Text() + ": Not a regular file");
}

}  // namespace
}  // namespace globetile
