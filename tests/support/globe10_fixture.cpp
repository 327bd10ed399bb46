/*
 * Builds the elevation files and gzip data that tests use as input. Rows are gathered by file
 * index in a map, either from a callback or as a ready pattern, and are then written at their
 * offsets into a sparse file. Compressed input is made in two ways: whole files go through zlib's
 * gzip calls, while single members are put together from a hand-built header, bare deflate data
 * and a trailer, which a test can combine as it likes.
 */
#include "globe10_fixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/little_endian.h"
#include "engine/globe10/square_cut.h"

namespace globetile::testing {

namespace {

constexpr std::size_t kGzipChunkBytes = 1 << 20;

constexpr unsigned char kHeaderCrcFlag = 0x02;
constexpr unsigned char kExtraFlag = 0x04;
constexpr unsigned char kNameFlag = 0x08;
constexpr unsigned char kCommentFlag = 0x10;
constexpr char kUnixSystem = 3;
// 15: the largest window; negative: bare deflate data, without zlib's wrapper.
constexpr int kRawDeflateWindowBits = -15;
constexpr int kZlibMemoryLevel = 8;

// Puts the low byte first: 0x0102 in two bytes gives 02 01. `byteCount` may be 4 at most, as a
// 32-bit value cannot be shifted by 32.
std::string LittleEndianBytesOf(std::uint32_t value, int byteCount) {
  std::string bytes;
  for (int i = 0; i < byteCount; ++i) bytes.push_back(static_cast<char>(value >> 8 * i));
  return bytes;
}

std::uint32_t Crc32Of(std::string_view bytes) {
  return static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0),
                                          reinterpret_cast<const Bytef*>(bytes.data()),
                                          static_cast<uInt>(bytes.size())));
}

// Deflates `in` into `out`, `flush` telling whether more input comes.
void Deflate(z_stream& stream, std::vector<char>& in, std::string& out, int flush) {
  stream.next_in = reinterpret_cast<Bytef*>(in.data());
  stream.avail_in = static_cast<uInt>(in.size());
  std::vector<char> room(kGzipChunkBytes);
  // A full buffer may mean that more output is pending, so deflate runs again until it leaves
  // room. If nothing was pending after all, that extra call may return Z_BUF_ERROR and adds
  // nothing, which is why only Z_STREAM_ERROR fails.
  do {
    stream.next_out = reinterpret_cast<Bytef*>(room.data());
    stream.avail_out = static_cast<uInt>(room.size());
    const int status = deflate(&stream, flush);
    ASSERT_NE(status, Z_STREAM_ERROR);
    out.append(room.data(), room.size() - stream.avail_out);
  } while (stream.avail_out == 0);
}

}  // namespace

void FillGlobe10Band(Globe10Rows& rows, const Globe10FileName& name, int latitude,
                     const std::function<std::int16_t(int row, int column)>& value) {
  // Rows count down from the north edge: with that edge at 50, the band at 49 starts at row 0 and
  // the band at 47 at 2 * kGlobe10RowsPerDegree.
  const int firstRow = (name.NorthLatitude() - latitude - 1) * kGlobe10RowsPerDegree;
  for (int row = firstRow; row < firstRow + kGlobe10RowsPerDegree; ++row) {
    std::vector<std::int16_t>& values = rows[row];
    values.resize(kGlobe10Columns);
    for (int column = 0; column < kGlobe10Columns; ++column) {
      values[static_cast<std::size_t>(column)] = value(row, column);
    }
  }
}

Globe10FileName KnownGlobe10Name(std::string_view fileName) {
  const Globe10NameReading reading = ReadGlobe10FileName(fileName);
  EXPECT_EQ(reading.match, Globe10NameMatch::kKnown) << fileName;
  return reading.name;
}

Globe10Rows OceanBandWithOneLandSquare(const Globe10FileName& name, int latitude,
                                       int landLongitude) {
  Globe10Rows rows;
  const int firstRow = (name.NorthLatitude() - latitude - 1) * kGlobe10RowsPerDegree;
  // `landLongitude` must lie inside the file's span, since the columns below index the row
  // unchecked.
  const int firstColumn = (landLongitude - name.westLongitude) * kGlobe10RowsPerDegree;
  for (int row = firstRow; row < firstRow + kGlobe10RowsPerDegree; ++row) {
    std::vector<std::int16_t>& values = rows[row];
    values.assign(kGlobe10Columns, kGlobe10Ocean);
    for (int column = firstColumn; column < firstColumn + kGlobe10RowsPerDegree; ++column) {
      // Runs from -40 to 859: row 200, column 10 gives 1430 % 900 - 40 = 490.
      values[static_cast<std::size_t>(column)] =
          static_cast<std::int16_t>((row * 7 + column * 3) % 900 - 40);
    }
  }
  return rows;
}

void WriteSparseGlobe10(const std::filesystem::path& path, const Globe10FileName& name,
                        const Globe10Rows& rows) {
  { std::ofstream create(path, std::ios::binary | std::ios::trunc); }
  std::filesystem::resize_file(path, name.ByteSize());
  // Opening for output alone would truncate the file and lose the size just set.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  for (const auto& [row, values] : rows) {
    ASSERT_EQ(values.size(), static_cast<std::size_t>(kGlobe10Columns)) << "row " << row;
    ASSERT_TRUE(row >= 0 && row < name.rowCount) << "row " << row;
    const std::string bytes = LittleEndianBytes(values);
    file.seekp(static_cast<std::streamoff>(row) * kGlobe10Columns * 2);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ASSERT_TRUE(file.good()) << "cannot write " << path;
}

void GzipFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::ifstream in(from, std::ios::binary);
  ASSERT_TRUE(in) << "cannot read " << from;
  gzFile out = gzopen(to.string().c_str(), "wb1");
  ASSERT_NE(out, nullptr) << "cannot write " << to;
  std::vector<char> chunk(kGzipChunkBytes);
  bool written = true;
  while (written && in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<unsigned>(in.gcount());
    // A file that ends on a chunk boundary gives one empty read, which counts as written. A short
    // last read sets eof, yet its bytes are still written before the loop ends.
    written = got == 0 || gzwrite(out, chunk.data(), got) == static_cast<int>(got);
  }
  // Closing also writes out what zlib still buffers, so its result counts as much as the writes.
  const bool closed = gzclose(out) == Z_OK;
  ASSERT_TRUE(written && closed && in.eof()) << "cannot compress " << from << " into " << to;
}

// The optional parts follow in the fixed order extra, name, comment, CRC. A bit set only through
// `fields.flags` adds no bytes of its own.
std::string GzipHeader(const GzipHeaderFields& fields) {
  unsigned char flags = fields.flags;
  if (!fields.extra.empty()) flags |= kExtraFlag;
  if (!fields.name.empty()) flags |= kNameFlag;
  if (!fields.comment.empty()) flags |= kCommentFlag;
  if (fields.withCrc) flags |= kHeaderCrcFlag;
  // No modification time and no extra flags.
  std::string header{'\x1f', '\x8b', static_cast<char>(fields.method), static_cast<char>(flags)};
  header += std::string(5, '\0') + kUnixSystem;
  if (!fields.extra.empty()) {
    header +=
        LittleEndianBytesOf(static_cast<std::uint32_t>(fields.extra.size()), 2) + fields.extra;
  }
  if (!fields.name.empty()) header += fields.name + '\0';
  if (!fields.comment.empty()) header += fields.comment + '\0';
  if (fields.withCrc) {
    // Only the low 16 bits are stored, so flipping the lowest bit is enough to make the CRC wrong.
    const std::uint32_t crc = Crc32Of(header) ^ (fields.crcRight ? 0 : 1);
    header += LittleEndianBytesOf(crc, 2);
  }
  return header;
}

GzipMember DeflateMember(const std::filesystem::path& from, std::uint64_t offset,
                         std::uint64_t count, DeflateEnd end) {
  GzipMember member{GzipHeader(), "", ""};
  std::ifstream in(from, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 1, Z_DEFLATED, kRawDeflateWindowBits, kZlibMemoryLevel,
                         Z_DEFAULT_STRATEGY),
            Z_OK);
  uLong crc = crc32(0, nullptr, 0);
  std::vector<char> chunk;
  for (std::uint64_t left = count; left > 0; left -= chunk.size()) {
    chunk.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, kGzipChunkBytes)));
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    EXPECT_TRUE(in) << "cannot read " << from;
    crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
    Deflate(stream, chunk, member.body, Z_NO_FLUSH);
  }
  // With no input left, this call only writes what is pending and the chosen end; it runs for a
  // `count` of 0 too.
  chunk.clear();
  Deflate(stream, chunk, member.body, end == DeflateEnd::kFinished ? Z_FINISH : Z_SYNC_FLUSH);
  deflateEnd(&stream);
  // Both numbers describe the uncompressed bytes, the size modulo 2^32; an open member gets the
  // same trailer.
  member.trailer = LittleEndianBytesOf(static_cast<std::uint32_t>(crc), 4) +
                   LittleEndianBytesOf(static_cast<std::uint32_t>(count), 4);
  return member;
}

}  // namespace globetile::testing
