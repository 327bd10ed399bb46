/*
 * Runs the converter for the tests and checks the pairs it writes. Generated tiles hold 7
 * everywhere, which lets a converted attribute file be judged by its size. Old pairs are short
 * fixed texts, so an untouched pair is told from a replaced one by its bytes.
 */
#include "tool_fixture.h"

#include <algorithm>

#include "engine/mif/output_names.h"

namespace globetile::testing {

namespace {

std::int16_t Positive(int, int) { return 7; }

}  // namespace

std::string ConvertToolPath() { return GLOBETILE_CONVERT_PATH; }

ProgramRun ToolFixture::Run(const std::vector<std::string>& arguments,
                            const ChildPreparation& prepareChild) const {
  return RunProgram(ConvertToolPath(), arguments, source_.Path(), ErrorStream::kFile, prepareChild);
}

std::filesystem::path ToolFixture::Tile(const std::string& name) const {
  return WriteGeneratedTile(source_.Path(), name, Positive);
}

// ExpectOldPair and the killed-run tests compare with these same two texts, so they must change
// together.
void ToolFixture::PlaceOldPair(const std::filesystem::path& folder, const std::string& tileName) {
  const OutputNames names = DeriveOutputNames(tileName);
  WriteBytes(folder / names.mifFileName, "old geometry");
  WriteBytes(folder / names.midFileName, "old attributes");
}

void ToolFixture::ExpectOldPair(const std::filesystem::path& folder, const std::string& tileName) {
  const OutputNames names = DeriveOutputNames(tileName);
  EXPECT_EQ(FileBytes(folder / names.mifFileName), "old geometry") << tileName;
  EXPECT_EQ(FileBytes(folder / names.midFileName), "old attributes") << tileName;
}

void ToolFixture::ExpectConverted(const std::filesystem::path& folder,
                                  const std::string& tileName) {
  const OutputNames names = DeriveOutputNames(tileName);
  const std::string mid = FileBytes(folder / names.midFileName);
  // A grid of 1000 values must give exactly 5000 bytes. The digits themselves are not compared,
  // and of the geometry file only the first line is.
  EXPECT_EQ(mid.size(), static_cast<std::size_t>(GridOfTile(tileName).ValueCount()) * 5)
      << tileName << ": every value 7 gives the line \" 7 \\r\\n\"";
  EXPECT_TRUE(FileBytes(folder / names.mifFileName).starts_with("version 3\r\n")) << tileName;
}

std::vector<std::string> ToolFixture::PairFileNames(const std::vector<std::string>& tileNames) {
  std::vector<std::string> fileNames;
  for (const std::string& tileName : tileNames) {
    const OutputNames names = DeriveOutputNames(tileName);
    fileNames.push_back(names.mifFileName);
    fileNames.push_back(names.midFileName);
  }
  // The names go in as .mif then .mid for each tile; sorting puts E120N45a.mid before
  // E120N45a.mif, whatever order the tiles came in.
  std::sort(fileNames.begin(), fileNames.end());
  return fileNames;
}

}  // namespace globetile::testing
