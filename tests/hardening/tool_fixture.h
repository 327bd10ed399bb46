#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generated_tile.h"
#include "program_run.h"
#include "tile_fixture.h"

namespace globetile::testing {

// A source and a destination folder for runs of globetile-convert, with the
// checks every fault shares: the failing tile's pair is not written (or an
// old pair stays as it was) and nothing but the pairs is left.
class ToolFixture : public ::testing::Test {
 protected:
  ProgramRun Run(const std::vector<std::string>& arguments,
                 const ChildPreparation& prepareChild = {}) const;

  // A band-1 tile of positive values, large enough to take a while.
  std::filesystem::path Tile(const std::string& name) const;

  // An earlier pair with the output names of `tileName`.
  static void PlaceOldPair(const std::filesystem::path& folder, const std::string& tileName);
  static void ExpectOldPair(const std::filesystem::path& folder, const std::string& tileName);

  // The pair of `tileName` is complete: its .mid has a line per object.
  static void ExpectConverted(const std::filesystem::path& folder, const std::string& tileName);

  // The file names of the pairs of `tileNames`, sorted as FileNamesIn sorts
  // them: what a folder holds when no temporary file is left.
  static std::vector<std::string> PairFileNames(const std::vector<std::string>& tileNames);

  TemporaryFolder source_;
  TemporaryFolder destination_;
};

std::string ConvertToolPath();

}  // namespace globetile::testing
