#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/tile/tile_grid.h"
#include "testkit/file_bytes.h"
#include "testkit/scratch_folder.h"

namespace globetile::testing {

// A fresh folder under the system's temporary directory, removed with its
// contents when the object goes away.
class TemporaryFolder : public testkit::ScratchFolder {
 public:
  TemporaryFolder() : ScratchFolder(std::filesystem::temp_directory_path(), "globetile-test-") {}
};
using testkit::FileBytes;

// The grid that the name of a tile gives it; the name must pass the rules.
GridDescription GridOfTile(const std::string& tileFileName);

// Writes `values` as 16-bit little-endian integers, the layout of a tile file.
void WriteTile(const std::filesystem::path& path, const std::vector<std::int16_t>& values);

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// The file names directly in `folder`, sorted.
std::vector<std::string> FileNamesIn(const std::filesystem::path& folder);

// Every file directly in `folder` with its bytes, for comparing what two runs
// wrote.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace globetile::testing
