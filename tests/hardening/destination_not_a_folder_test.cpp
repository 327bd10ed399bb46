// A destination typed as a path that is no folder: the tool refuses it before
// converting anything, naming the path and the system's reason, and the file
// that stands in the way is left as it was.
#include <filesystem>
#include <ostream>
#include <string>

#include "tool_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

struct NotAFolder {
  const char* name;
  const char* destination;  // under the destination folder, which holds the file "plain"
  const char* reason;
};

// Names the case in test listings instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const NotAFolder& path) { return out << path.name; }

class DestinationNotAFolder : public ToolFixture,
                              public ::testing::WithParamInterface<NotAFolder> {};

TEST_P(DestinationNotAFolder, IsAUsageErrorNamingThePathAndTheReason) {
  const fs::path tile = Tile("E010N10.AVG");
  WriteBytes(destination_.Path() / "plain", "kept");
  const std::string destination = (destination_.Path() / GetParam().destination).string();

  const ProgramRun run = Run({"-o", destination, tile.string()});

  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_TRUE(run.standardError.starts_with("globetile-convert: the destination folder " +
                                            destination + ": " + GetParam().reason + "\n"))
      << run.standardError;
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(FileBytes(destination_.Path() / "plain"), "kept");
  EXPECT_EQ(FileNamesIn(destination_.Path()), std::vector<std::string>{"plain"});
  EXPECT_EQ(FileNamesIn(source_.Path()), std::vector<std::string>{"E010N10.AVG"});
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DestinationNotAFolder,
    ::testing::Values(NotAFolder{"AFile", "plain", "Not a directory"},
                      NotAFolder{"BelowAFile", "plain/sub", "Not a directory"},
                      NotAFolder{"BelowAFileDeeper", "plain/sub/deeper", "Not a directory"}),
    [](const ::testing::TestParamInfo<NotAFolder>& param) { return param.param.name; });

// A folder that does not exist yet is created, its parents with it, and the
// pair written into it.
TEST_F(ToolFixture, MissingDestinationIsCreatedWithItsParents) {
  const fs::path tile = Tile("E010N10.AVG");
  const fs::path destination = destination_.Path() / "maps" / "alps" / "2026";

  const ProgramRun run = Run({"-o", destination.string(), tile.string()});

  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(FileNamesIn(destination), PairFileNames({"E010N10.AVG"}));
  ExpectConverted(destination, "E010N10.AVG");
}

}  // namespace
}  // namespace globetile::testing
