// The sync behind --sync: a folder's file system made durable, or the reason
// why not with the folder.
#include "engine/files/file_system_sync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tile_fixture.h"

namespace globetile {
namespace {

using testing::TemporaryFolder;

TEST(FileSystemSync, SyncsAFolderAndNamesOneThatCannotBeOpened) {
  const TemporaryFolder folder;
  testing::WriteBytes(folder.Path() / "E001N01a.mif", "written");
  const std::string missing = (folder.Path() / "missing").string();
  const std::string file = (folder.Path() / "E001N01a.mif").string();
  struct Case {
    std::string folder;
    std::string failure;
  };
  const Case cases[] = {
      {folder.Text(), ""},
      {missing, "Cannot sync the file system of " + missing + ": No such file or directory"},
      {file, "Cannot sync the file system of " + file + ": Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    FileSystemSync sync(c.folder);
    EXPECT_EQ(sync.Sync(), c.failure);
    EXPECT_EQ(sync.Sync(), c.failure) << "a second sync answers alike";
  }
}

}  // namespace
}  // namespace globetile
