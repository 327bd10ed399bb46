#include "tile_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "engine/common/little_endian.h"
#include "engine/pass/conversion_settings.h"
#include "engine/pass/settings_record.h"
#include "selection/tile_name_rules.h"

namespace globetile::testing {

TemporaryFolder::TemporaryFolder() {
  static std::atomic<int> counter{0};
  const auto unique = std::to_string(std::random_device{}()) + "-" + std::to_string(++counter);
  path_ = std::filesystem::temp_directory_path() / ("globetile-test-" + unique);
  std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // A test may have taken write access away; give it back so removal works.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

TileGrid GridOfTile(const std::string& tileFileName) {
  ConversionSettings settings;
  EXPECT_TRUE(ParseTileFileName(tileFileName, settings)) << tileFileName;
  return TileGridOf(settings);
}

void WriteTile(const std::filesystem::path& path, const std::vector<std::int16_t>& values) {
  WriteBytes(path, LittleEndianBytes(values));
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FileNamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : FileNamesIn(folder)) contents[name] = ReadBytes(folder / name);
  return contents;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace globetile::testing
