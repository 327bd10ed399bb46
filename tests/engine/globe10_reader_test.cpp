/*
 * Checks how Globe10Reader turns a GLOBE elevation file into one-degree bands, and how CutSquare
 * cuts a square's tile from such a band. Parameterised cases put one marked row at the corners and
 * seams of sparse files and follow the marker through ReadBand into the tile. The remaining tests
 * mostly share one marked file, written and compressed once for the suite, and read it plain, as
 * gzip or as a damaged copy. They rely on bands being read from north to south, and on a refused
 * file or a broken stream leaving its reason in Error().
 */
#include "engine/globe10/globe10_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fifo_input.h"
#include "globe10_fixture.h"
#include "tile_fixture.h"

namespace globetile {
namespace {

using testing::FinishesWithoutAWriter;
using testing::GzipFile;
using testing::KnownGlobe10Name;
using testing::MakeFifo;
using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;
using testing::WriteSparseGlobe10;

// Must differ from 0, kGlobe10Ocean and kMissingValue, or the marked cell could not be told from
// its surroundings.
constexpr std::int16_t kMarker = 777;
constexpr int kLastColumn = kGlobe10Columns - 1;

// Ocean around the marker keeps the average exact: where a tile cell covers several file columns,
// the ocean values do not count and the cell still comes out as kMarker.
std::vector<std::int16_t> OceanRowWithMarker(int column) {
  std::vector<std::int16_t> row(kGlobe10Columns, kGlobe10Ocean);
  row[static_cast<std::size_t>(column)] = kMarker;
  return row;
}

// (index, value) of every design cell that is not 0, the value of the rows a
// sparse file does not hold.
std::vector<std::pair<std::size_t, std::int16_t>> CellsOtherThanZero(
    const std::vector<std::int16_t>& design) {
  std::vector<std::pair<std::size_t, std::int16_t>> cells;
  for (std::size_t i = 0; i < design.size(); ++i) {
    if (design[i] != 0) cells.emplace_back(i, design[i]);
  }
  return cells;
}

// One marked point given twice: by its row and column in the GLOBE file, and by the row and column
// where it must appear in the square's tile. Both count from 0 at the north-west corner.
struct EdgeCase {
  const char* fileName;
  const char* squareName;
  int globeRow;
  int globeColumn;
  int designRow;
  int designColumn;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the parameter with it
// instead of dumping its bytes.
void PrintTo(const EdgeCase& c, std::ostream* out) {
  *out << c.squareName << " from " << c.fileName << ", GLOBE row " << c.globeRow << " column "
       << c.globeColumn;
}

class SquareAtAnEdge : public ::testing::TestWithParam<EdgeCase> {};

// The file is 0 everywhere but one ocean row holding a marker: the square's
// design tile must show the marker's row as missing, the marker in its cell,
// and 0 in every other row.
TEST_P(SquareAtAnEdge, TakesItsOwnRowsAndColumnsOfTheFile) {
  const EdgeCase& c = GetParam();
  TemporaryFolder folder;
  const auto path = folder.Path() / c.fileName;
  const Globe10FileName name = KnownGlobe10Name(c.fileName);
  WriteSparseGlobe10(path, name, {{c.globeRow, OceanRowWithMarker(c.globeColumn)}});
  const std::optional<Square> square = ParseSquareName(c.squareName);
  ASSERT_TRUE(square.has_value());

  Globe10Reader reader(path.string(), name);
  Globe10Band band;
  ASSERT_TRUE(reader.ReadBand(square->latitude, band)) << reader.Error();
  const std::vector<std::int16_t> design = CutSquare(band, *square, kAverageKind);

  // The tile is stored row by row, so its width follows from its size: 120 columns for E000N49,
  // but 20 for E089N89.
  const std::size_t columns = design.size() / kCellRowCount;
  std::vector<std::pair<std::size_t, std::int16_t>> expected;
  for (std::size_t column = 0; column < columns; ++column) {
    const bool marked = column == static_cast<std::size_t>(c.designColumn);
    expected.emplace_back(static_cast<std::size_t>(c.designRow) * columns + column,
                          marked ? kMarker : kMissingValue);
  }
  // Comparing the whole list of non-zero cells also catches a marker that turns up twice or a
  // neighbouring row taken by mistake.
  EXPECT_EQ(CellsOtherThanZero(design), expected);
}

// File rows count down from the file's northern edge, 120 to a degree: E000N10 spans 10 to 11
// degrees in a file that begins at 50, so its first row is (50 - 11) * 120 = 4680. The last
// column, 10799, is column 119 of the square that begins at 89 degrees. Next to the pole a tile
// column is six file columns wide, and 119 / 6 gives 19.
INSTANTIATE_TEST_SUITE_P(CornersAndSeams, SquareAtAnEdge,
                         ::testing::Values(
                             // The four corners of a file, 120 design columns.
                             EdgeCase{"G10G", "E000N49", 0, 0, 0, 0},
                             EdgeCase{"g10g", "E089N49", 0, kLastColumn, 0, 119},
                             EdgeCase{"G10G", "E000N00", 5999, 0, 119, 0},
                             EdgeCase{"G10G", "E089N00", 5999, kLastColumn, 119, 119},
                             // North of the seam at 50 degrees: E000N50 meets E000N49 above.
                             EdgeCase{"C10G", "E000N50", 4799, 0, 119, 0},
                             EdgeCase{"C10G", "E089N89", 0, kLastColumn, 0, 19},
                             EdgeCase{"A10G", "W180N89", 0, 0, 0, 0},
                             // Both sides of the seam at 0 degrees of longitude, inside the file.
                             EdgeCase{"F10G", "W001N10", 4680, kLastColumn, 0, 119},
                             EdgeCase{"G10G", "E000N10", 4680, 0, 0, 0},
                             EdgeCase{"G10G", "E000N10", 4799, 119, 119, 119},
                             // The southern hemisphere: the equator and the seam at -50 degrees.
                             EdgeCase{"K10G", "E000S01", 0, 0, 0, 0},
                             EdgeCase{"K10G", "E089S50", 5999, kLastColumn, 119, 119},
                             EdgeCase{"O10G", "E000S51", 0, 0, 0, 0},
                             EdgeCase{"O10G", "E089S90", 4799, kLastColumn, 119, 19},
                             EdgeCase{"P10G", "E179S90", 4799, kLastColumn, 119, 19}));

// A 4800-row file, C10G, whose every band has marked first and last rows, as
// a plain file and gzip-compressed; made once, it takes a moment.
class Globe10ReaderTest : public ::testing::Test {
 protected:
  // A band is named by its southern edge, so the 4800 rows from 90 degrees down to 50 make 40
  // bands, 89 to 50.
  static constexpr int kNorthBand = 89;
  static constexpr int kSouthBand = 50;

  // The order matters: both paths are built from folder_, and the gzip file is made from the plain
  // one. Tests that need a changed file must work on a copy, because these two are shared.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TemporaryFolder>();
    WriteSparseGlobe10(PlainPath(), Name(), MarkedRows(Name().rowCount));
    GzipFile(PlainPath(), GzipPath());
  }
  static void TearDownTestSuite() { folder_.reset(); }

  static Globe10FileName Name() { return KnownGlobe10Name("C10G"); }
  static Globe10FileName GzipName() { return KnownGlobe10Name("c10g.gz"); }
  static std::filesystem::path PlainPath() { return folder_->Path() / "C10G"; }
  static std::filesystem::path GzipPath() { return folder_->Path() / "c10g.gz"; }

  // The marks differ from band to band, so a band read from the wrong place is noticed: band 89
  // has 8901 in its first row and -8902 in its last.
  static std::int16_t TopMark(int latitude) {
    return static_cast<std::int16_t>(latitude * 100 + 1);
  }
  static std::int16_t BottomMark(int latitude) {
    return static_cast<std::int16_t>(-(latitude * 100 + 2));
  }

  // The first `rowCount` rows of the file, marked.
  static testing::Globe10Rows MarkedRows(int rowCount) {
    testing::Globe10Rows rows;
    for (int latitude = kNorthBand; latitude >= kSouthBand; --latitude) {
      const int top = (kNorthBand - latitude) * kGlobe10RowsPerDegree;
      // Stops where a shorter file ends: with 2400 rows, band 70 starts at row 2280 and is kept,
      // while band 69 would start at row 2400. The count must be a multiple of the rows in a
      // degree, since the last row of a band is not checked separately.
      if (top >= rowCount) break;
      auto& topRow = rows[top] = std::vector<std::int16_t>(kGlobe10Columns, TopMark(latitude));
      // A different value in the last column reveals a row that is cut short or shifted.
      topRow.back() = static_cast<std::int16_t>(latitude);
      rows[top + kGlobe10RowsPerDegree - 1] =
          std::vector<std::int16_t>(kGlobe10Columns, BottomMark(latitude));
    }
    return rows;
  }

  static void ExpectMarkedBand(const Globe10Band& band, int latitude) {
    SCOPED_TRACE("band " + std::to_string(latitude));
    // Fatal because the checks below index into the values. It leaves only this helper, so the
    // calling test carries on.
    ASSERT_EQ(band.values.size(), std::size_t{kGlobe10RowsPerDegree} * kGlobe10Columns);
    EXPECT_EQ(band.westLongitude, 0);
    EXPECT_EQ(band.southLatitude, latitude);
    EXPECT_EQ(band.values.front(), TopMark(latitude));
    EXPECT_EQ(band.values[kLastColumn], latitude);
    EXPECT_EQ(band.values[kGlobe10Columns], 0);
    EXPECT_EQ(band.values[(kGlobe10RowsPerDegree - 1) * kGlobe10Columns], BottomMark(latitude));
  }

  // Reads the bands from the north until one fails; the latitude of the band
  // that failed, or nothing when all were read. Every band read is checked.
  static std::optional<int> FirstBandFailing(Globe10Reader& reader) {
    Globe10Band band;
    for (int latitude = kNorthBand; latitude >= kSouthBand; --latitude) {
      if (!reader.ReadBand(latitude, band)) return latitude;
      ExpectMarkedBand(band, latitude);
    }
    return std::nullopt;
  }

  // A copy of the gzip file changed by `damage`, beside the original.
  static std::filesystem::path DamagedGzip(const TemporaryFolder& folder,
                                           void (*damage)(std::string& bytes)) {
    // The change is made in memory and written to the caller's folder, which leaves the shared
    // file intact. As damage is a plain function pointer, only a lambda without captures fits.
    std::string bytes = ReadBytes(GzipPath());
    damage(bytes);
    const auto path = folder.Path() / "c10g.gz";
    WriteBytes(path, bytes);
    return path;
  }

  static std::unique_ptr<TemporaryFolder> folder_;
};

std::unique_ptr<TemporaryFolder> Globe10ReaderTest::folder_;

TEST_F(Globe10ReaderTest, GzipFileGivesTheSameBandsAsThePlainFile) {
  Globe10Reader plain(PlainPath().string(), Name());
  Globe10Reader compressed(GzipPath().string(), GzipName());
  ASSERT_TRUE(plain.IsOpen()) << plain.Error();
  ASSERT_TRUE(compressed.IsOpen()) << compressed.Error();
  Globe10Band plainBand;
  Globe10Band compressedBand;
  for (int latitude = kNorthBand; latitude >= kSouthBand; --latitude) {
    ASSERT_TRUE(plain.ReadBand(latitude, plainBand)) << plain.Error();
    ASSERT_TRUE(compressed.ReadBand(latitude, compressedBand)) << compressed.Error();
    ExpectMarkedBand(plainBand, latitude);
    // Compared as a bool, so that a mismatch does not print two vectors of 1296000 values.
    ASSERT_TRUE(compressedBand.values == plainBand.values) << "band " << latitude;
  }
}

TEST_F(Globe10ReaderTest, PassesOverBandsNotAskedForAndOnlyGoesSouth) {
  for (const auto& [path, name] : {std::pair{PlainPath(), Name()}, {GzipPath(), GzipName()}}) {
    SCOPED_TRACE(path.filename().string());
    Globe10Reader reader(path.string(), name);
    Globe10Band band;
    // Covers a skip at the start, a direct neighbour and two longer gaps, the last ending at the
    // southernmost band.
    for (const int latitude : {88, 87, 70, kSouthBand}) {
      ASSERT_TRUE(reader.ReadBand(latitude, band)) << reader.Error();
      ExpectMarkedBand(band, latitude);
    }
    // Band 51 was passed over on the way to 50, and the reader does not go back, not even in the
    // plain file.
    EXPECT_FALSE(reader.ReadBand(51, band));
    EXPECT_EQ(reader.Error(),
              path.string() + ": no band from latitude 51 to 52 lies ahead in the file");
  }
}

TEST_F(Globe10ReaderTest, RefusesAWrongSizeBeforeReadingAnyBand) {
  TemporaryFolder folder;
  const std::string expected =
      ": a GLOBE 1.0 file of 4800 rows holds 103680000 bytes, this one holds ";
  const auto plainOfSize = [&](std::uintmax_t size) {
    const auto path = folder.Path() / ("C10G-" + std::to_string(size));
    WriteSparseGlobe10(path, Name(), {});
    std::filesystem::resize_file(path, size);
    return path;
  };
  // The last four bytes of a gzip file give the uncompressed size, lowest byte first, so the loop
  // starts at the end with the highest. The bytes 00 08 2e 06 become 0x062e0800, which is
  // 103680000.
  const auto recordedSize = [](const std::string& gzip) {
    std::uint32_t size = 0;
    for (std::size_t i = 1; i <= 4; ++i) {
      size = size << 8 | static_cast<unsigned char>(gzip[gzip.size() - i]);
    }
    return size;
  };
  const std::string gzip = ReadBytes(GzipPath());
  std::string forged = gzip;
  // The lowest byte of 103680000 is 0, so adding 2 records 103680002 without a carry into the next
  // byte.
  forged[forged.size() - 4] = static_cast<char>(forged[forged.size() - 4] + 2);
  // The cut file ends inside the compressed data. The reader still takes its last four bytes for a
  // size, and recordedSize works out which number the message must name.
  const std::string cutInHalf = gzip.substr(0, gzip.size() / 2);
  WriteBytes(folder.Path() / "forged.gz", forged);
  WriteBytes(folder.Path() / "half.gz", cutInHalf);

  const std::vector<std::tuple<std::filesystem::path, Globe10FileName, std::string>> cases = {
      {plainOfSize(103679999), Name(), "103679999"},
      {plainOfSize(103680001), Name(), "103680001"},
      {folder.Path() / "forged.gz", GzipName(), "103680002 according to its gzip trailer"},
      {folder.Path() / "half.gz", GzipName(),
       std::to_string(recordedSize(cutInHalf)) + " according to its gzip trailer"}};
  for (const auto& [path, name, held] : cases) {
    Globe10Reader reader(path.string(), name);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.Error(), "Cannot use " + path.string() + expected + held);
    Globe10Band band;
    EXPECT_FALSE(reader.ReadBand(kNorthBand, band));
    EXPECT_TRUE(band.values.empty());
  }
}

TEST_F(Globe10ReaderTest, RefusesAGzNameThatIsNotGzip) {
  TemporaryFolder folder;
  const auto fullSize = folder.Path() / "c10g.gz";
  WriteSparseGlobe10(fullSize, Name(), {});
  const auto magicOnly = folder.Path() / "C10G.GZ";
  // The two signature bytes alone are not enough: the file is too short for a gzip header and
  // trailer.
  WriteBytes(magicOnly, "\x1f\x8b");
  for (const auto& path : {fullSize, magicOnly}) {
    Globe10Reader reader(path.string(), GzipName());
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.Error(), "Cannot use " + path.string() +
                                  ": the name ends in .gz, but the file is not gzip data");
  }
}

TEST_F(Globe10ReaderTest, ReportsAFileThatCannotBeOpened) {
  TemporaryFolder folder;
  for (const auto& [fileName, name] : {std::pair{"C10G", Name()}, {"c10g.gz", GzipName()}}) {
    const std::string path = (folder.Path() / fileName).string();
    Globe10Reader reader(path, name);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.Error(), "Cannot open " + path + ": No such file or directory");
  }
}

TEST_F(Globe10ReaderTest, RefusesAFifoWithoutWaitingForAWriter) {
  TemporaryFolder folder;
  for (const auto& file : {std::pair{"C10G", Name()}, {"c10g.gz", GzipName()}}) {
    // Named, not bound: a lambda may not capture a structured binding before clang 16.
    const auto path = folder.Path() / file.first;
    const Globe10FileName& name = file.second;
    MakeFifo(path);
    // Starts as true so that the check below fails if the reader never gets as far as setting it.
    bool open = true;
    std::string error;
    EXPECT_TRUE(FinishesWithoutAWriter(path, [&] {
      const Globe10Reader reader(path.string(), name);
      open = reader.IsOpen();
      error = reader.Error();
    })) << "the reader waited for a writer to the FIFO";
    EXPECT_FALSE(open);
    EXPECT_EQ(error, "Cannot open " + path.string() + ": Not a regular file");
  }
}

// Damaged data may still inflate, to wrong values: only the checksum at the
// end of the stream then tells. Either way the damage must not pass unseen.
TEST_F(Globe10ReaderTest, ACorruptGzipStreamFailsAfterTheBandsBeforeTheDamage) {
  TemporaryFolder folder;
  const auto path = DamagedGzip(folder, [](std::string& bytes) {
    // XOR with a non-zero value is certain to change each of the 16 bytes. The first band lies
    // well before them and must still be readable.
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i) bytes[i] ^= 0x5A;
  });
  Globe10Reader reader(path.string(), GzipName());
  ASSERT_TRUE(reader.IsOpen()) << reader.Error();
  Globe10Band band;
  ASSERT_TRUE(reader.ReadBand(kNorthBand, band)) << reader.Error();
  ExpectMarkedBand(band, kNorthBand);
  // Which band fails is left open; only if all of them were read would latitude end at 49.
  int latitude = kNorthBand - 1;
  while (latitude >= kSouthBand && reader.ReadBand(latitude, band)) --latitude;
  EXPECT_GE(latitude, kSouthBand) << "every band was read";
  EXPECT_EQ(
      reader.Error().rfind("Cannot read " + path.string() + ": the gzip stream is corrupt (", 0),
      0u)
      << reader.Error();
  EXPECT_FALSE(reader.IsOpen());
}

TEST_F(Globe10ReaderTest, ADamagedChecksumFailsTheLastBand) {
  TemporaryFolder folder;
  // A gzip file ends in the CRC-32 and then the size, four bytes each, so this flips one bit of
  // the checksum and leaves data and size whole. The mismatch shows only where the stream ends,
  // which is with the last band.
  const auto path = DamagedGzip(folder, [](std::string& bytes) { bytes[bytes.size() - 8] ^= 1; });
  Globe10Reader reader(path.string(), GzipName());
  EXPECT_EQ(FirstBandFailing(reader), kSouthBand);
  EXPECT_EQ(reader.Error(),
            "Cannot read " + path.string() + ": the gzip stream is corrupt (incorrect data check)");
}

TEST_F(Globe10ReaderTest, ReadingToTheEndChecksTheWholeStreamAfterTheBandsAskedFor) {
  TemporaryFolder folder;
  const auto damaged =
      DamagedGzip(folder, [](std::string& bytes) { bytes[bytes.size() - 8] ^= 1; });
  for (const auto& [path, sound] : {std::pair{GzipPath(), true}, {damaged, false}}) {
    SCOPED_TRACE(path.string());
    Globe10Reader reader(path.string(), GzipName());
    Globe10Band band;
    // The damaged checksum still lies ahead here, so this read succeeds for both files and only
    // ReadToEnd tells them apart.
    ASSERT_TRUE(reader.ReadBand(kNorthBand, band)) << reader.Error();
    EXPECT_EQ(reader.ReadToEnd(), sound);
    EXPECT_EQ(reader.Error(), sound ? ""
                                    : "Cannot read " + path.string() +
                                          ": the gzip stream is corrupt (incorrect data check)");
  }
}

// The compressed data of the first 20 bands only, followed by four bytes that
// look like the trailer of the whole file.
TEST_F(Globe10ReaderTest, AGzipStreamShorterThanItsGridFailsWhereItEnds) {
  TemporaryFolder folder;
  const Globe10FileName name = Name();
  const auto half = folder.Path() / "half";
  WriteSparseGlobe10(half, name, MarkedRows(name.rowCount / 2));
  std::filesystem::resize_file(half, name.ByteSize() / 2);
  const auto path = folder.Path() / "c10g.gz";
  GzipFile(half, path);
  // The length is passed because the first byte is zero, where a C string would end. Without these
  // bytes the size check would refuse the file on opening, and the early end of the stream would
  // go untested.
  WriteBytes(path, ReadBytes(path) + std::string("\x00\x08\x2e\x06", 4));  // 103680000

  Globe10Reader reader(path.string(), GzipName());
  ASSERT_TRUE(reader.IsOpen()) << reader.Error();
  // The 51840000 bytes hold bands 89 to 70, so 69 is the first without data.
  EXPECT_EQ(FirstBandFailing(reader), 69);
  EXPECT_EQ(reader.Error(), "Cannot read " + path.string() +
                                ": the gzip stream ends early, after 51840000 of 103680000 bytes");
}

}  // namespace
}  // namespace globetile
