// What a path from outside the windows chooses in File selection, or why it
// chooses nothing.
#include "selection/path_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "globe10_fixture.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

class PathChoiceTest : public ::testing::Test {
 protected:
  // scratch_ is declared before folder_ and so initialised first, which this initialiser depends
  // on. The folder then holds one sample of each kind of path the tests ask about.
  PathChoiceTest() : folder_(fs::path(scratch_.Text())) {
    // The length is given because a literal of zero bytes would end at the first one.
    WriteBytes(folder_ / "E120N45.MAX", std::string(2, '\0'));
    WriteBytes(folder_ / "notes.txt", "notes");
    fs::create_directory(folder_ / "tiles");
    WriteSparseGlobe10(folder_ / "g10g", KnownGlobe10Name("g10g"), {});
    // These 9 bytes are the size that the failure message for h10g reports further down.
    WriteBytes(folder_ / "h10g", "too short");
  }

  std::string In(const std::string& name) const { return (folder_ / name).string(); }

  TemporaryFolder scratch_;
  fs::path folder_;
};

TEST_F(PathChoiceTest, ATileItsFolderAGlobe10FileOrOneOfItsSquares) {
  // An empty tileFileName means that the path chose a folder or a GLOBE 1.0 file without naming a
  // tile in it. The last case shows that ".." is resolved, so the folder does not keep "tiles/..".
  const struct {
    std::string path;
    std::string folder;
    std::string tileFileName;
  } cases[] = {
      {In("E120N45.MAX"), folder_.string(), "E120N45.MAX"},
      {In("tiles"), In("tiles"), ""},
      {In("g10g"), In("g10g"), ""},
      {In("g10g/E011N20.AVG"), In("g10g"), "E011N20.AVG"},
      // The square's name is taken in any case and selected in its strict form.
      {In("g10g/e011n20.max"), In("g10g"), "E011N20.MAX"},
      {In("tiles/../E120N45.MAX"), folder_.string(), "E120N45.MAX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const PathChoice choice = ChoiceOfPath(c.path);
    EXPECT_EQ(choice.failure, "");
    EXPECT_EQ(choice.folder, c.folder);
    EXPECT_EQ(choice.tileFileName, c.tileFileName);
  }
}

TEST_F(PathChoiceTest, APathThatNamesNothingTheWindowsReadSaysWhy) {
  // The square W100N20 is well formed but outside g10g, so its message names the file and the
  // square. The size in the h10g case is 6000 rows of 21600 bytes, which makes 129600000.
  const struct {
    std::string path;
    std::string failure;
  } cases[] = {
      {In("notes.txt"), In("notes.txt") + ": Wrong file name pattern"},
      {In("E130N45.AVG"), "Cannot read " + In("E130N45.AVG") + ": No such file or directory"},
      {In("g10g/W100N20.AVG"),
       "Cannot use " + In("g10g") + ": the square W100N20 does not lie in it"},
      {In("h10g"), "Cannot use " + In("h10g") +
                       ": a GLOBE 1.0 file of 6000 rows holds 129600000 bytes, this one holds 9"},
      {"", "An empty argument names no file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const PathChoice choice = ChoiceOfPath(c.path);
    EXPECT_EQ(choice.failure, c.failure);
    EXPECT_EQ(choice.folder, "");
  }
}

TEST_F(PathChoiceTest, OnlyAChoiceChangesTheRememberedOne) {
  ConversionSettings settings;
  settings.sourceDirectory = "/earlier";
  settings.tileFileName = "E000N00.AVG";
  // The returned text is the failure. Both settings have to keep their earlier values together,
  // since a new folder with an old tile name would describe a tile nobody chose.
  EXPECT_NE(RememberChoiceOfPath(In("notes.txt"), settings), "");
  EXPECT_EQ(settings.sourceDirectory, "/earlier");
  EXPECT_EQ(settings.tileFileName, "E000N00.AVG");
  EXPECT_EQ(RememberChoiceOfPath(In("g10g/E011N20.AVG"), settings), "");
  EXPECT_EQ(settings.sourceDirectory, In("g10g"));
  EXPECT_EQ(settings.tileFileName, "E011N20.AVG");
}

}  // namespace
}  // namespace globetile::testing
