/*
 * Builds a small folder on disk and checks how ReadInputPath sorts paths in it, by their names and
 * by what is really there. The table covers the kind, whether a regular file was found and whether
 * a tile name was read. The checks after it look at the details kept for a square, a square file
 * and a missing path.
 */
#include "engine/pass/input_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

TEST(ReadInputPath, TellsWhatEveryKindOfInputNames) {
  const TemporaryFolder folder;
  const fs::path root = folder.Path();
  for (const char* name : {"g10g.gz", "Q10G", "E006N45.AVG", "e 6n45.avg", "notes.txt"}) {
    // The stream is a temporary, so each file is closed before the lookups start. One letter is
    // all it holds, so g10g.gz counts as a square file without being real gzip data.
    std::ofstream(root / name) << "x";
  }
  fs::create_directory(root / "maps");
  fs::create_directory(root / "h10g");

  struct Case {
    fs::path path;
    InputKind kind;
    bool regular;
    bool tileRead;  // the name rules took a tile
  };
  const Case cases[] = {
      {root / "maps", InputKind::kFolder, false, false},
      {root / "g10g.gz" / "E006N45.AVG", InputKind::kSquareInFile, false, false},
      {root / "g10g.gz", InputKind::kSquareFile, true, false},
      {root / "Q10G", InputKind::kUnknownSquareFile, true, false},
      {root / "E006N45.AVG", InputKind::kTile, true, true},
      {root / "notes.txt", InputKind::kTile, true, false},
      // A folder named like a GLOBE 1.0 file is a folder, and holds no square.
      {root / "h10g", InputKind::kFolder, false, false},
      {root / "h10g" / "E006N45.AVG", InputKind::kTile, false, true},
      {root / "absent.AVG", InputKind::kTile, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const InputPath input = ReadInputPath(c.path.string());
    EXPECT_EQ(input.kind, c.kind);
    EXPECT_EQ(input.regular, c.regular);
    EXPECT_EQ(input.tile.has_value(), c.tileRead);
  }
  // The tile name comes back in capitals, while the path of the file that holds the square keeps
  // its own spelling.
  const InputPath square = ReadInputPath((root / "g10g.gz" / "e006n45.min").string());
  EXPECT_EQ(square.square.filePath, (root / "g10g.gz").string());
  EXPECT_EQ(square.square.tile.fileName, "E006N45.MIN");
  EXPECT_TRUE(ReadInputPath((root / "absent.AVG").string()).error);
  EXPECT_EQ(ReadInputPath((root / "g10g.gz").string()).squareFile.letter, 'G');
}

}  // namespace
}  // namespace globetile::testing
