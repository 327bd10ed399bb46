/*
 * Carries a test tile through a whole conversion: values are written to the source folder,
 * settings are built from the tile's name, the pass runs, and the two output files are read back
 * as text beside the report and the status calls. The free functions build tile values and take
 * the output text apart.
 */
#include "pass_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/mif/output_names.h"
#include "engine/tile/tile_grid.h"
#include "selection/tile_name_rules.h"

namespace globetile::testing {

namespace {

// "" where no file is: nothing, a folder, or a path too long to look up.
std::string BytesOfFileAt(const std::filesystem::path& path) {
  // With an error code the lookup returns false for a path it cannot examine, where the other
  // overload would throw.
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored) ? FileBytes(path) : std::string();
}

}  // namespace

PassFixture::PassFixture() = default;

ConversionSettings PassFixture::SettingsFor(const std::string& tileName, bool fuse,
                                            bool aboveSeaLevelOnly) const {
  ConversionSettings settings;
  // ASSERT_TRUE cannot be used in a function that returns a value, so a bad name is reported and
  // the settings are still returned.
  EXPECT_TRUE(ParseTileFileName(tileName, settings)) << tileName;
  settings.fuseEqualCells = fuse ? 1 : 0;
  settings.aboveSeaLevelOnly = aboveSeaLevelOnly ? 1 : 0;
  settings.sourceDirectory = source_.Text();
  settings.destinationDirectory = destination_.Text();
  return settings;
}

void PassFixture::PlaceTile(const std::string& tileName,
                            const std::vector<std::int16_t>& values) const {
  WriteTile(source_.Path() / tileName, values);
}

PassFixture::Outcome PassFixture::Convert(ConversionSettings& settings) const {
  Outcome outcome;
  // The names are derived before the pass, which receives the settings by a reference it could
  // write through.
  const OutputNames names = DeriveOutputNames(settings.tileFileName);
  outcome.report = ConversionPass(
      settings, [&](const std::string& status) { outcome.statusCalls.push_back(status); });
  // Taken from the settings and not from destination_, so a test may point the settings at another
  // folder and still get its files read.
  const std::filesystem::path folder = settings.destinationDirectory;
  outcome.mif = BytesOfFileAt(folder / names.mifFileName);
  outcome.mid = BytesOfFileAt(folder / names.midFileName);
  return outcome;
}

PassFixture::Outcome PassFixture::Convert(const std::string& tileName,
                                          const std::vector<std::int16_t>& values, bool fuse,
                                          bool aboveSeaLevelOnly) const {
  PlaceTile(tileName, values);
  ConversionSettings settings = SettingsFor(tileName, fuse, aboveSeaLevelOnly);
  return Convert(settings);
}

std::vector<std::int16_t> FilledTile(const std::string& tileName, std::int16_t fill) {
  return std::vector<std::int16_t>(static_cast<std::size_t>(GridOfTile(tileName).ValueCount()),
                                   fill);
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
int CountOf(const std::string& text, const std::string& needle) {
  int count = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

// For "a\r\nb\r\n" start moves from 0 to 3 to 6, the text's size, and gives "a" and "b". Text
// after the last CR LF is not returned but fails the check; empty text gives no lines and passes.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos;
       start = end + 2, end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text does not end with CR LF";
  return lines;
}

}  // namespace globetile::testing
