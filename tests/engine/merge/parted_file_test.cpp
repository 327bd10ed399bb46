// The room reserved ahead of a merged pair's claims: a reservation that the
// disk cannot hold fails part way, as on a full ext4; what it took goes
// back, so does what the other file held past its claims, and the merge
// goes on into the room there is, its files whole.
#include "engine/merge/parted_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/direct_blocks.h"
#include "engine/files/output_file.h"
#include "merge/placed_bytes.h"
#include "tile_fixture.h"

namespace globetile {
namespace {

using globetile::testing::BytesBetween;
using globetile::testing::FileBytes;
using globetile::testing::TemporaryFolder;

// Fills a part with the bytes of its place.
void Fill(PositionedWrites& part, std::uint64_t at, std::uint64_t bytes) {
  EXPECT_EQ(part.Write(BytesBetween(at, at + bytes)), 0);
  EXPECT_TRUE(part.Filled());
}

TEST(PartedFileReservations, OneThatFailsGivesBackAllRoomPastTheClaims) {
  const TemporaryFolder folder;
  PartedFile mif((folder.Path() / "ma.mif").string());
  PartedFile mid((folder.Path() / "ma.mid").string());
  ASSERT_TRUE(mif.File().IsOpen() && mid.File().IsOpen());
  const std::string header = BytesBetween(0, 102);
  ASSERT_EQ(mif.File().WriteAt(header, 0), 0);
  mif.BeginPartsAt(header.size());
  mid.BeginPartsAt(0);
  std::vector<int> descriptors;  // the .mif's and the .mid's, as reserved first
  bool failed = false;
  SetReserveHook([&](int descriptor, std::int64_t offset, std::int64_t length) {
    if (std::find(descriptors.begin(), descriptors.end(), descriptor) == descriptors.end()) {
      descriptors.push_back(descriptor);
      return fallocate(descriptor, 0, offset, length) == 0 ? 0 : errno;
    }
    failed = true;
    fallocate(descriptor, 0, offset, length / 2);
    return ENOSPC;
  });
  const std::uint64_t mifBytes = 3 << 20;
  const std::uint64_t midBytes = 100000;
  const DirectBlocks mifBlocks(1024 * 1024);
  const DirectBlocks midBlocks(128 * 1024);
  std::vector<std::unique_ptr<PositionedWrites>> parts;  // the .mif's and the .mid's, by claim
  for (int claim = 0; claim < 3; ++claim) {
    const std::uint64_t mifAt = mif.Claim(mifBytes);
    const std::uint64_t midAt = mid.Claim(midBytes);
    ReserveAheadOfClaims({&mif, &mid});
    parts.push_back(mif.Part(mifAt, mifBytes, mifBlocks));
    parts.push_back(mid.Part(midAt, midBytes, midBlocks));
  }
  SetReserveHook({});
  if (descriptors.size() < 2) GTEST_SKIP() << "the temporary folder takes no direct writes";
  ASSERT_TRUE(failed);
  struct stat midStatus {};
  ASSERT_EQ(fstat(descriptors[1], &midStatus), 0);
  EXPECT_EQ(static_cast<std::uint64_t>(midStatus.st_size), 3 * midBytes) << "the .mid's room kept";

  for (std::uint64_t claim = 0; claim < 3; ++claim) {
    Fill(*parts[2 * claim], header.size() + claim * mifBytes, mifBytes);
    Fill(*parts[2 * claim + 1], claim * midBytes, midBytes);
  }
  ASSERT_TRUE(mif.Finish()) << mif.File().Error();
  ASSERT_TRUE(mid.Finish()) << mid.File().Error();
  ASSERT_TRUE(mif.File().Commit()) << mif.File().Error();
  ASSERT_TRUE(mid.File().Commit()) << mid.File().Error();
  EXPECT_TRUE(FileBytes(folder.Path() / "ma.mif") == BytesBetween(0, header.size() + 3 * mifBytes));
  EXPECT_TRUE(FileBytes(folder.Path() / "ma.mid") == BytesBetween(0, 3 * midBytes));
}

}  // namespace
}  // namespace globetile
