/*
 * Helpers for tests that work with tile files on disk: they derive a tile's grid from its name,
 * write values or raw bytes, and read folders and texts back in a form that compares directly.
 */
#include "tile_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/files/little_endian.h"
#include "engine/pass/conversion_settings.h"
#include "engine/pass/settings_record.h"
#include "selection/tile_name_rules.h"

namespace globetile::testing {

GridDescription GridOfTile(const std::string& tileFileName) {
  ConversionSettings settings;
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; after a
  // rejected name the grid comes from whatever the settings then hold.
  EXPECT_TRUE(ParseTileFileName(tileFileName, settings)) << tileFileName;
  return TileGridOf(settings);
}

void WriteTile(const std::filesystem::path& path, const std::vector<std::int16_t>& values) {
  WriteBytes(path, LittleEndianBytes(values));
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::vector<std::string> FileNamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order, so comparisons need the sort.
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : FileNamesIn(folder)) contents[name] = FileBytes(folder / name);
  return contents;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // A final line end adds no empty line: "a\nb\n" gives two lines, and an empty text gives none.
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace globetile::testing
