#include "globe10_fixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>

#include "engine/common/little_endian.h"

namespace globetile::testing {

namespace {

constexpr std::size_t kGzipChunkBytes = 1 << 20;

}  // namespace

Globe10FileName KnownGlobe10Name(std::string_view fileName) {
  const Globe10NameReading reading = ReadGlobe10FileName(fileName);
  EXPECT_EQ(reading.match, Globe10NameMatch::kKnown) << fileName;
  return reading.name;
}

void WriteSparseGlobe10(const std::filesystem::path& path, const Globe10FileName& name,
                        const Globe10Rows& rows) {
  { std::ofstream create(path, std::ios::binary | std::ios::trunc); }
  std::filesystem::resize_file(path, name.ByteSize());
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
    written = got == 0 || gzwrite(out, chunk.data(), got) == static_cast<int>(got);
  }
  const bool closed = gzclose(out) == Z_OK;
  ASSERT_TRUE(written && closed && in.eof()) << "cannot compress " << from << " into " << to;
}

}  // namespace globetile::testing
