/*
 * Checks the table of output formats: lookup by either of a format's names, the default entry and
 * the text that lists the names.
 */
#include "engine/pass/output_formats.h"

#include <gtest/gtest.h>

#include "engine/tile/tile_name.h"

namespace globetile {
namespace {

TEST(OutputFormats, FoundByTheirNamesAndGdalsInAnyCase) {
  struct Case {
    const char* name;
    const char* found;  // the entry's own name; null: none
  };
  const Case cases[] = {
      {"mif", "mif"},       {"MIF", "mif"}, {"MapInfo File", "mif"}, {"mapinfo file", "mif"},
      {"MapInfo", nullptr}, {"", nullptr},  {"mif ", nullptr},       {"tab", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutputFormatEntry* entry = FindOutputFormat(c.name);
    // Only a whole name matches: the shorter "MapInfo" and "mif " with its trailing space both
    // find nothing.
    if (!c.found) {
      EXPECT_EQ(entry, nullptr);
      continue;
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, c.found);
  }
}

TEST(OutputFormats, TheDefaultWritesTheDesignsPair) {
  const OutputFormatEntry& entry = DefaultOutputFormat();
  EXPECT_EQ(entry.name, "mif");
  const TileName tile = *ReadTileName("E006N45.AVG");
  // Making the format with a null first argument and an empty second one is enough here, since
  // only its file names are asked for.
  EXPECT_EQ(entry.make(nullptr, {})->FileNames(tile),
            (std::vector<std::string>{"E006N45a.mif", "E006N45a.mid"}));
  EXPECT_EQ(OutputFormatNames(), "mif (\"MapInfo File\"), gpkg (\"GPKG\")");
}

}  // namespace
}  // namespace globetile
