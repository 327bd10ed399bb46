#include "engine/globe10/globe10_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "fifo_input.h"
#include "globe10_fixture.h"
#include "tile_fixture.h"

namespace globetile {
namespace {

using testing::DeflateEnd;
using testing::DeflateMember;
using testing::FileBytes;
using testing::FinishesWithoutAWriter;
using testing::GzipFile;
using testing::GzipHeader;
using testing::GzipHeaderFields;
using testing::GzipMember;
using testing::KnownGlobe10Name;
using testing::MakeFifo;
using testing::TemporaryFolder;
using testing::WriteBytes;
using testing::WriteSparseGlobe10;

constexpr std::int16_t kMarker = 777;
constexpr int kLastColumn = kGlobe10Columns - 1;

std::vector<std::int16_t> OceanRowWithMarker(int column) {
  std::vector<std::int16_t> row(kGlobe10Columns, kGlobe10Ocean);
  row[static_cast<std::size_t>(column)] = kMarker;
  return row;
}

// (index, value) of every tile cell that is not 0, the value of the rows a
// sparse file does not hold.
std::vector<std::pair<std::size_t, std::int16_t>> CellsOtherThanZero(
    const std::vector<std::int16_t>& tile) {
  std::vector<std::pair<std::size_t, std::int16_t>> cells;
  for (std::size_t i = 0; i < tile.size(); ++i) {
    if (tile[i] != 0) cells.emplace_back(i, tile[i]);
  }
  return cells;
}

struct EdgeCase {
  const char* fileName;
  const char* squareName;
  int globeRow;
  int globeColumn;
  int tileRow;
  int tileColumn;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
  *out << c.squareName << " from " << c.fileName << ", GLOBE row " << c.globeRow << " column "
       << c.globeColumn;
}

class SquareAtAnEdge : public ::testing::TestWithParam<EdgeCase> {};

// The file is 0 everywhere but one ocean row holding a marker: the square's
// one-degree tile must show the marker's row as missing, the marker in its
// cell, and 0 in every other row.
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
  const std::vector<std::int16_t> tile = CutSquare(band, *square, TileKind::kAverage).values;

  const std::size_t columns = tile.size() / kCellRowCount;
  std::vector<std::pair<std::size_t, std::int16_t>> expected;
  for (std::size_t column = 0; column < columns; ++column) {
    const bool marked = column == static_cast<std::size_t>(c.tileColumn);
    expected.emplace_back(static_cast<std::size_t>(c.tileRow) * columns + column,
                          marked ? kMarker : kMissingValue);
  }
  EXPECT_EQ(CellsOtherThanZero(tile), expected);
}

INSTANTIATE_TEST_SUITE_P(CornersAndSeams, SquareAtAnEdge,
                         ::testing::Values(
                             // The four corners of a file, 120 tile columns.
                             EdgeCase{"G10G", "E000N49", 0, 0, 0, 0},
                             EdgeCase{"g10g", "E089N49", 0, kLastColumn, 0, 119},
                             EdgeCase{"G10G", "E000N00", 5999, 0, 119, 0},
                             EdgeCase{"G10G", "E089N00", 5999, kLastColumn, 119, 119},
                             // North of the seam at 50 degrees: E000N50 meets
                             // E000N49 above.
                             EdgeCase{"C10G", "E000N50", 4799, 0, 119, 0},
                             EdgeCase{"C10G", "E089N89", 0, kLastColumn, 0, 19},
                             EdgeCase{"A10G", "W180N89", 0, 0, 0, 0},
                             // Both sides of the seam at 0 degrees of
                             // longitude, inside the file.
                             EdgeCase{"F10G", "W001N10", 4680, kLastColumn, 0, 119},
                             EdgeCase{"G10G", "E000N10", 4680, 0, 0, 0},
                             EdgeCase{"G10G", "E000N10", 4799, 119, 119, 119},
                             // The southern hemisphere: the equator and the
                             // seam at -50 degrees.
                             EdgeCase{"K10G", "E000S01", 0, 0, 0, 0},
                             EdgeCase{"K10G", "E089S50", 5999, kLastColumn, 119, 119},
                             EdgeCase{"O10G", "E000S51", 0, 0, 0, 0},
                             EdgeCase{"O10G", "E089S90", 4799, kLastColumn, 119, 19},
                             EdgeCase{"P10G", "E179S90", 4799, kLastColumn, 119, 19}));

// A 4800-row file, C10G, whose every band has marked first and last rows, as
// a plain file and gzip-compressed; made once, it takes a moment.
class Globe10ReaderTest : public ::testing::Test {
 protected:
  static constexpr int kNorthBand = 89;
  static constexpr int kSouthBand = 50;
  static constexpr int kFirstSouthernHalfBand = 69;
  static constexpr std::uint64_t kGridBytes = 103680000;
  static constexpr std::uint64_t kHalfBytes = kGridBytes / 2;

  static void SetUpTestSuite() {
    folder_ = std::make_unique<TemporaryFolder>();
    WriteSparseGlobe10(PlainPath(), Name(), MarkedRows(Name().rowCount));
    GzipFile(PlainPath(), GzipPath());
    whole_ = DeflateMember(PlainPath(), 0, kGridBytes);
    north_ = DeflateMember(PlainPath(), 0, kHalfBytes);
    south_ = DeflateMember(PlainPath(), kHalfBytes, kHalfBytes);
  }
  static void TearDownTestSuite() { folder_.reset(); }

  static Globe10FileName Name() { return KnownGlobe10Name("C10G"); }
  static Globe10FileName GzipName() { return KnownGlobe10Name("c10g.gz"); }
  static std::filesystem::path PlainPath() { return folder_->Path() / "C10G"; }
  static std::filesystem::path GzipPath() { return folder_->Path() / "c10g.gz"; }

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
      if (top >= rowCount) break;
      auto& topRow = rows[top] = std::vector<std::int16_t>(kGlobe10Columns, TopMark(latitude));
      topRow.back() = static_cast<std::int16_t>(latitude);
      rows[top + kGlobe10RowsPerDegree - 1] =
          std::vector<std::int16_t>(kGlobe10Columns, BottomMark(latitude));
    }
    return rows;
  }

  static void ExpectMarkedBand(const Globe10Band& band, int latitude) {
    SCOPED_TRACE("band " + std::to_string(latitude));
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

  // `bytes` as the gzip file c10g.gz in `folder`.
  static std::filesystem::path GzipOf(const TemporaryFolder& folder, const std::string& bytes) {
    const auto path = folder.Path() / "c10g.gz";
    WriteBytes(path, bytes);
    return path;
  }

  // A copy of the gzip file changed by `damage`, in `folder`.
  static std::filesystem::path DamagedGzip(const TemporaryFolder& folder,
                                           void (*damage)(std::string& bytes)) {
    std::string bytes = FileBytes(GzipPath());
    damage(bytes);
    return GzipOf(folder, bytes);
  }

  static std::unique_ptr<TemporaryFolder> folder_;
  // The grid as one member and in two, its northern and southern halves.
  static inline GzipMember whole_;
  static inline GzipMember north_;
  static inline GzipMember south_;
};

std::unique_ptr<TemporaryFolder> Globe10ReaderTest::folder_;

// The last four bytes of `bytes` replaced by `size`, little-endian.
std::string EndingInSize(std::string bytes, std::uint32_t size) {
  for (std::size_t i = bytes.size() - 4; i < bytes.size(); ++i, size >>= 8) {
    bytes[i] = static_cast<char>(size & 0xFF);
  }
  return bytes;
}

// `member` with another header.
std::string WithHeader(const GzipMember& member, const GzipHeaderFields& fields) {
  return GzipHeader(fields) + member.body + member.trailer;
}

// The grid in blocks of at most 65280 bytes, each a member whose header
// records its length, and the empty member that ends a file, as bgzip
// writes them.
std::string BgzipBlocks(const std::filesystem::path& plain, std::uint64_t size) {
  constexpr std::uint64_t kBlockBytes = 65280;
  const auto block = [&](std::uint64_t offset, std::uint64_t count) {
    const GzipMember member = DeflateMember(plain, offset, count);
    // The extra field's "BC" subfield: two bytes, the member's length less one.
    constexpr std::size_t kHeaderBytes = 18;
    const std::size_t length = kHeaderBytes + member.body.size() + member.trailer.size() - 1;
    const std::string extra{
        'B', 'C', 2, 0, static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)};
    return WithHeader(member, {.extra = extra});
  };
  std::string blocks;
  for (std::uint64_t offset = 0; offset < size; offset += kBlockBytes) {
    blocks += block(offset, std::min(kBlockBytes, size - offset));
  }
  return blocks + block(0, 0);
}

// Whether `text` is `pattern` with each "#" in it standing for a number.
bool ReadsAs(std::string_view text, std::string_view pattern) {
  const std::size_t gap = pattern.find('#');
  if (gap == std::string_view::npos) return text == pattern;
  if (!text.starts_with(pattern.substr(0, gap))) return false;
  text.remove_prefix(gap);
  const std::size_t digits = text.find_first_not_of("0123456789");
  return digits > 0 && ReadsAs(text.substr(std::min(digits, text.size())), pattern.substr(gap + 1));
}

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
    ASSERT_TRUE(compressedBand.values == plainBand.values) << "band " << latitude;
  }
}

TEST_F(Globe10ReaderTest, PassesOverBandsNotAskedForAndOnlyGoesSouth) {
  for (const auto& [path, name] : {std::pair{PlainPath(), Name()}, {GzipPath(), GzipName()}}) {
    SCOPED_TRACE(path.filename().string());
    Globe10Reader reader(path.string(), name);
    Globe10Band band;
    for (const int latitude : {88, 87, 70, kSouthBand}) {
      ASSERT_TRUE(reader.ReadBand(latitude, band)) << reader.Error();
      ExpectMarkedBand(band, latitude);
    }
    EXPECT_FALSE(reader.ReadBand(51, band));
    EXPECT_EQ(reader.Error(),
              path.string() + ": no band from latitude 51 to 52 lies ahead in the file");
  }
}

// Refused before anything is taken from it: what the last trailer records
// when that is a size of GLOBE 1.0 grids, what inflating the file once finds
// otherwise.
// A gzip member whose deflate data stops making sense a few blocks in.
constexpr char kMiscountedDeflate[] =
    "\x1f\x8b\x08\x1e\x00\x00\x00\x00\x00\x03\x06\x00\x42\x43\x02\x00\x10\x00\x63\x31\x30"
    "\x67\x00\x47\x4c\x4f\x42\x45\x00\x73\x2b\x63\x60\x18\x05\xa3\x21\x30\x1a\x02\xa3\x21"
    "\x30\x1a\x02\xa3\xe5\x00\x03\xad\x77\x63\x65\xa5\x3d\x00\x00\x4a\x04\x00\x44\xf4\x00"
    "\x00\x00";

TEST_F(Globe10ReaderTest, RefusesAWrongSizeBeforeReadingAnyBand) {
  TemporaryFolder folder;
  const std::string wrongSize =
      ": a GLOBE 1.0 file of 4800 rows holds 103680000 bytes, this one holds ";
  const std::string tooLong = ": it holds more data than one GLOBE 1.0 grid of 103680000 bytes";
  const std::string notWhole =
      ": it is not a whole GLOBE 1.0 .gz file, it looks cut off or damaged: ";
  const auto plainOfSize = [&](std::uintmax_t size) {
    const auto path = folder.Path() / ("C10G-" + std::to_string(size));
    WriteSparseGlobe10(path, Name(), {});
    std::filesystem::resize_file(path, size);
    return std::pair{path, Name()};
  };
  int gzipFiles = 0;
  const auto gzipOf = [&](const std::string& bytes) {
    const auto path = folder.Path() / ("c10g-" + std::to_string(++gzipFiles) + ".gz");
    WriteBytes(path, bytes);
    return std::pair{path, GzipName()};
  };
  const std::string whole = whole_.Whole();
  const std::vector<
      std::tuple<const char*, std::pair<std::filesystem::path, Globe10FileName>, std::string>>
      cases = {{"plain, short", plainOfSize(103679999), wrongSize + "103679999"},
               {"plain, long", plainOfSize(103680001), wrongSize + "103680001"},
               {"the trailer of a 6000-row grid", gzipOf(EndingInSize(whole, 129600000)),
                wrongSize + "129600000 according to its gzip trailer"},
               {"half the grid", gzipOf(north_.Whole()), wrongSize + "51840000 once inflated"},
               {"one and a half grids in members",
                gzipOf(north_.Whole() + south_.Whole() + north_.Whole()), tooLong},
               {"cut off in its deflate data", gzipOf(whole.substr(0, whole.size() / 2)),
                notWhole + "the gzip stream ends early, after # of 103680000 bytes"},
               {"cut off in a member's header", gzipOf(north_.Whole() + south_.header),
                notWhole + "the gzip stream ends early, after 51840000 of 103680000 bytes"},
               {"a reserved header flag in the second member",
                gzipOf(north_.Whole() + WithHeader(south_, {.flags = 0x40})),
                notWhole + "the gzip stream is corrupt (unknown header flags set)"},
               {"a forged size", gzipOf(EndingInSize(whole, 103680002)),
                notWhole + "the gzip stream is corrupt (incorrect length check)"},
               // Found by globe10_fuzzer: igzip leaves its count of input
               // wrapped below zero on these blocks.
               {"deflate blocks that igzip miscounts",
                gzipOf(std::string(kMiscountedDeflate, sizeof kMiscountedDeflate - 1)),
                notWhole + "the gzip stream is corrupt (invalid compressed data)"},
               {"trailing garbage", gzipOf(whole + "garbage"),
                notWhole + "what follows its gzip data, from byte " + std::to_string(whole.size()) +
                    " on, is not a gzip member"}};
  for (const auto& [description, file, reason] : cases) {
    SCOPED_TRACE(description);
    Globe10Reader reader(file.first.string(), file.second);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_PRED2(ReadsAs, reader.Error(), "Cannot use " + file.first.string() + reason);
    Globe10Band band;
    EXPECT_FALSE(reader.ReadBand(kNorthBand, band));
    EXPECT_TRUE(band.values.empty());
  }
}

// Several members, as concatenated gzip files and bgzip make, and zeros after
// the last, as gzip accepts: the grid reads as from one member.
TEST_F(Globe10ReaderTest, ReadsEveryMemberAndTakesTrailingZerosForPadding) {
  const std::pair<const char*, std::string> layouts[] = {
      {"two members", north_.Whole() + south_.Whole()},
      {"an empty first member", DeflateMember(PlainPath(), 0, 0).Whole() + whole_.Whole()},
      {"blocks of bgzip", BgzipBlocks(PlainPath(), kGridBytes)},
      {"zero padding", whole_.Whole() + std::string(512, '\0')},
      {"padding longer than a read", north_.Whole() + south_.Whole() + std::string(300000, '\0')},
      {"a header with every field",
       WithHeader(
           whole_,
           {.extra = "GT\x01\x00x", .name = "c10g", .comment = "GLOBE 1.0", .withCrc = true})},
      {"a header longer than a read",
       north_.Whole() + WithHeader(south_, {.name = std::string(300000, 'n'), .withCrc = true})},
  };
  for (const auto& [layout, bytes] : layouts) {
    SCOPED_TRACE(layout);
    TemporaryFolder folder;
    Globe10Reader reader(GzipOf(folder, bytes).string(), GzipName());
    ASSERT_TRUE(reader.IsOpen()) << reader.Error();
    EXPECT_EQ(FirstBandFailing(reader), std::nullopt) << reader.Error();
  }
}

// Faults that only reading shows, each in the same words whichever library
// inflates: the bands before the fault are read, the one that reaches it
// fails.
TEST_F(Globe10ReaderTest, FailsAtTheBandThatReachesAFault) {
  // The size of the grid, which the last four bytes are taken for.
  const std::string gridSize = EndingInSize("....", kGridBytes);
  const std::string whole = whole_.Whole();
  const std::string empty = DeflateMember(PlainPath(), 0, 0).Whole();
  struct Fault {
    const char* description;
    std::string bytes;
    int failingBand;
    std::string reason;
  };
  const Fault faults[] = {
      {"a reserved header flag", WithHeader(whole_, {.flags = 0x20}), kNorthBand,
       "the gzip stream is corrupt (unknown header flags set)"},
      {"a reserved flag in the second member", empty + WithHeader(whole_, {.flags = 0x80}),
       kNorthBand, "the gzip stream is corrupt (unknown header flags set)"},
      {"a wrong header CRC", WithHeader(whole_, {.withCrc = true, .crcRight = false}), kNorthBand,
       "the gzip stream is corrupt (header crc mismatch)"},
      {"a wrong header CRC in the second member",
       empty + WithHeader(whole_, {.name = "w", .withCrc = true, .crcRight = false}), kNorthBand,
       "the gzip stream is corrupt (header crc mismatch)"},
      {"a method other than deflate", WithHeader(whole_, {.method = 7}), kNorthBand,
       "the gzip stream is corrupt (unknown compression method)"},
      {"two whole grids", whole + whole, kSouthBand,
       "it holds more data than one GLOBE 1.0 grid of 103680000 bytes"},
      {"garbage ending like a trailer", whole + "junk" + gridSize, kSouthBand,
       "what follows its gzip data, from byte " + std::to_string(whole.size()) +
           " on, is not a gzip member"},
      {"padding, then garbage", whole + std::string(16, '\0') + "\x01" + gridSize, kSouthBand,
       "what follows its gzip data, from byte " + std::to_string(whole.size()) +
           " on, is not a gzip member"},
      {"a second member without the magic number", north_.Whole() + "\x1f\x8c" + gridSize,
       kFirstSouthernHalfBand,
       "what follows its gzip data, from byte " + std::to_string(north_.Whole().size()) +
           " on, is not a gzip member"},
      // Half the grid's deflate data, not ended, and four bytes that read as
      // the grid's size; the deflate data needs more bytes than there are.
      {"cut off where its last bytes read as the grid's size",
       north_.header + DeflateMember(PlainPath(), 0, kHalfBytes, DeflateEnd::kOpen).body + gridSize,
       kFirstSouthernHalfBand, "the gzip stream ends early, after 51840000 of 103680000 bytes"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.description);
    TemporaryFolder folder;
    const auto path = GzipOf(folder, fault.bytes);
    Globe10Reader reader(path.string(), GzipName());
    ASSERT_TRUE(reader.IsOpen()) << reader.Error();
    EXPECT_EQ(FirstBandFailing(reader), fault.failingBand);
    EXPECT_EQ(reader.Error(), "Cannot read " + path.string() + ": " + fault.reason);
  }
}

TEST_F(Globe10ReaderTest, RefusesAGzNameThatIsNotGzip) {
  TemporaryFolder folder;
  const auto fullSize = folder.Path() / "c10g.gz";
  WriteSparseGlobe10(fullSize, Name(), {});
  const auto magicOnly = folder.Path() / "C10G.GZ";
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
    // Named, not bound: a lambda may not capture a structured binding before
    // clang 16.
    const auto path = folder.Path() / file.first;
    const Globe10FileName& name = file.second;
    MakeFifo(path);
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
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i) bytes[i] ^= 0x5A;
  });
  Globe10Reader reader(path.string(), GzipName());
  ASSERT_TRUE(reader.IsOpen()) << reader.Error();
  Globe10Band band;
  ASSERT_TRUE(reader.ReadBand(kNorthBand, band)) << reader.Error();
  ExpectMarkedBand(band, kNorthBand);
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
    ASSERT_TRUE(reader.ReadBand(kNorthBand, band)) << reader.Error();
    EXPECT_EQ(reader.ReadToEnd(), sound);
    EXPECT_EQ(reader.Error(), sound ? ""
                                    : "Cannot read " + path.string() +
                                          ": the gzip stream is corrupt (incorrect data check)");
  }
}

}  // namespace
}  // namespace globetile
