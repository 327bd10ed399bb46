// A destination typed as a path that is no folder: the tool refuses it before
// converting anything, naming the path and the system's reason, and the file
// that stands in the way is left as it was. A folder that does not exist is
// made only once the whole command line holds.
#include <filesystem>
#include <ostream>
#include <string>

#include "globe10_fixture.h"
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

// A link whose target is missing, as the destination or above it, is no
// folder to write into, and making the folder there would say "File exists".
TEST_F(ToolFixture, LinkToNothingIsAUsageErrorSayingSo) {
  const fs::path link = destination_.Path() / "maps";
  const fs::path gone = destination_.Path() / "gone";
  fs::create_symlink(gone, link);
  const std::string reason = "a symbolic link to " + gone.string() + ", which does not exist";
  const std::string tile = Tile("E010N10.AVG").string();
  for (const fs::path& destination : {link, link / "alps" / "2026"}) {
    SCOPED_TRACE(destination.string());
    const ProgramRun run = Run({"-o", destination.string(), tile});

    EXPECT_EQ(run.exitStatus, 2);
    const std::string where = destination == link ? "" : link.string() + " is ";
    EXPECT_TRUE(run.standardError.starts_with("globetile-convert: the destination folder " +
                                              destination.string() + ": " + where + reason + "\n"))
        << run.standardError;
    EXPECT_EQ(FileNamesIn(destination_.Path()), std::vector<std::string>{"maps"});
  }
}

// Whatever part of the command line is found wrong, and however late, the
// folder it names is not made; merged names that the folder's file system
// would refuse are found before any square is read.
TEST_F(ToolFixture, UsageErrorMakesNoDestinationFolder) {
  const fs::path globe10 = source_.Path() / "g10g";
  WriteSparseGlobe10(globe10, KnownGlobe10Name("g10g"), {});
  const std::string tile = Tile("E010N10.AVG").string();
  const std::string tooLong(251, 'm');
  const std::string tooLongBesidePictures(243, 'm');
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  };
  const Case cases[] = {
      {{"--palette", "nosuch", tile}, "--palette nosuch: no such file"},
      {{"--squares", "W100N10", globe10.string()}, "--squares W100N10"},
      {{"--merge", tooLong, tile},
       "--merge wants a name of at most 250 bytes here (the files add 5 to it, \"a.mif\""},
      {{"--preview", "--merge", tooLongBesidePictures, tile},
       "--merge wants a name of at most 242 bytes here (the files add 13 to it, "
       "\"a.png.aux.xml\""},
  };
  const fs::path destination = destination_.Path() / "maps" / "alps";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    std::vector<std::string> arguments{"-o", destination.string()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());

    const ProgramRun run = Run(arguments);

    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(run.standardError.find("globetile-convert: " + c.problem) != std::string::npos)
        << run.standardError;
    EXPECT_EQ(FileNamesIn(destination_.Path()), std::vector<std::string>{});
  }
  // The longest name that fits is written.
  const ProgramRun run =
      Run({"-q", "-o", destination.string(), "--merge", tooLong.substr(1), tile});
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(FileNamesIn(destination).size(), 2u);
}

}  // namespace
}  // namespace globetile::testing
