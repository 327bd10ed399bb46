// The two files of a pair are renamed onto their names one after the other.
// When the second rename fails, the first is undone: the folder keeps the old
// pair, or holds no pair at all, never a new geometry file beside old (or
// missing) attributes.
#include <filesystem>
#include <string>

#include "tool_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTile = "E120N45.AVG";

class PairReplacement : public ToolFixture {
 protected:
  // A folder that holds a file, where the attribute file should go, makes
  // the second rename fail whatever the user's rights.
  void BlockAttributeFile() const {
    fs::create_directory(destination_.Path() / "E120N45a.mid");
    WriteBytes(destination_.Path() / "E120N45a.mid" / "inside", "x");
  }

  ProgramRun Convert() const { return Run({"-o", destination_.Text(), Tile(kTile).string()}); }

  std::string FailureLine() const {
    const fs::path mid = destination_.Path() / "E120N45a.mid";
    return (source_.Path() / kTile).string() + ": Cannot write " + mid.string() +
           ": Is a directory\n";
  }
};

TEST_F(PairReplacement, FailedSecondRenameKeepsTheOldGeometryFile) {
  WriteBytes(destination_.Path() / "E120N45a.mif", "old geometry");
  BlockAttributeFile();

  const ProgramRun run = Convert();

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError, FailureLine());
  EXPECT_TRUE(FileBytes(destination_.Path() / "E120N45a.mif") == "old geometry")
      << "the new geometry file replaced the old one";
  EXPECT_EQ(FileNamesIn(destination_.Path()),
            (std::vector<std::string>{"E120N45a.mid", "E120N45a.mif"}));
}

TEST_F(PairReplacement, FailedSecondRenameLeavesNoNewGeometryFile) {
  BlockAttributeFile();

  const ProgramRun run = Convert();

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError, FailureLine());
  EXPECT_EQ(FileNamesIn(destination_.Path()), std::vector<std::string>{"E120N45a.mid"});
}

TEST_F(PairReplacement, SuccessfulConversionReplacesTheOldPairAndKeepsNoCopy) {
  PlaceOldPair(destination_.Path(), kTile);

  const ProgramRun run = Convert();

  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  ExpectConverted(destination_.Path(), kTile);
  EXPECT_EQ(FileNamesIn(destination_.Path()),
            (std::vector<std::string>{"E120N45a.mid", "E120N45a.mif"}));
}

}  // namespace
}  // namespace globetile::testing
