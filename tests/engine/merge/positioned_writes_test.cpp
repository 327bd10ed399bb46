// A merged file filled by many jobs at once, each in its room: whichever way
// the bytes take (past the page cache for whole blocks, through it for the
// blocks two rooms share), in whatever pieces and order they come, the file
// holds every room's bytes in place and nothing else.
#include "engine/merge/positioned_writes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/direct_blocks.h"
#include "engine/files/output_file.h"
#include "engine/files/pending_output_file.h"
#include "merge/placed_bytes.h"
#include "tile_fixture.h"

namespace globetile {
namespace {

namespace fs = std::filesystem;
using globetile::testing::BytesBetween;
using globetile::testing::FileBytes;
using globetile::testing::TemporaryFolder;
using testkit::ScratchFolder;

constexpr std::uint64_t kBlock = OutputFile::kDirectBlock;

struct Filling {
  const char* name;
  bool direct;
  const char* parent;  // of the test folder; "" for the system's temporary directory
};

std::ostream& operator<<(std::ostream& out, const Filling& way) { return out << way.name; }

class PositionedWritesTest : public ::testing::TestWithParam<Filling> {
 protected:
  void SetUp() override {
    if (GetParam().parent[0] == '\0') {
      folder_ = temporary_.Path();
      return;
    }
    if (!fs::is_directory(GetParam().parent)) GTEST_SKIP() << GetParam().parent << " is missing";
    scratch_.emplace(GetParam().parent, "globetile-test-");
    folder_ = scratch_->Path();
  }

  TemporaryFolder temporary_;
  std::optional<ScratchFolder> scratch_;
  fs::path folder_;
};

// Rooms smaller than a block, within one block, ending or starting on a
// block's edge, empty, and many times larger than what is staged for one
// direct write;
// a header before them as the merged .mif has. The rooms are filled from
// their own threads, the last first, in pieces of every size.
TEST_P(PositionedWritesTest, EveryRoomsBytesLandInPlace) {
  const fs::path& folder = folder_;
  const std::vector<std::uint64_t> roomSizes{1,          kBlock - 1 - 102,
                                             0,          kBlock,
                                             5000,       3 * kBlock + 17,
                                             2 * kBlock, 1,
                                             4095,       (1 << 20) + 3 * kBlock + 5,
                                             0,          (3 << 20) + 11,
                                             kBlock - 1};
  const std::vector<std::size_t> pieceSizes{1, 7, 4096, 65536, 100000, 3};
  const std::string header = BytesBetween(0, 102);
  PendingOutputFile file((folder / "all.mif").string());
  ASSERT_TRUE(file.IsOpen()) << file.Error();
  ASSERT_EQ(file.WriteAt(header, 0), 0);
  const bool direct = GetParam().direct && file.OpenDirectWrites();
  std::vector<std::uint64_t> offsets{header.size()};
  for (const std::uint64_t size : roomSizes) offsets.push_back(offsets.back() + size);
  const std::uint64_t end = offsets.back();
  // Room reserved past the end, as the merge reserves it, and cut at the end.
  const bool reserved = file.Reserve(end + 12345) == 0;

  std::vector<std::thread> writers;
  std::vector<int> errors(roomSizes.size(), -1);
  std::vector<bool> filled(roomSizes.size());
  for (std::size_t room = roomSizes.size(); room-- > 0;) {
    writers.emplace_back([&, room] {
      const DirectBlocks staged(64 * 1024);
      PositionedWrites writes(file, offsets[room], roomSizes[room],
                              direct && reserved ? &staged : nullptr);
      const std::string bytes = BytesBetween(offsets[room], offsets[room + 1]);
      int error = 0;
      for (std::size_t at = 0, piece = room; at < bytes.size() && error == 0; ++piece) {
        const std::size_t count =
            std::min(pieceSizes[piece % pieceSizes.size()], bytes.size() - at);
        error = writes.Write(std::span<const char>(bytes).subspan(at, count));
        at += count;
      }
      errors[room] = error;
      filled[room] = writes.Filled();
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(errors, std::vector<int>(roomSizes.size(), 0));
  EXPECT_EQ(filled, std::vector<bool>(roomSizes.size(), true));
  ASSERT_TRUE(file.Finish()) << file.Error();
  if (reserved) {
    ASSERT_TRUE(file.SetSize(end)) << file.Error();
  }
  ASSERT_TRUE(file.Commit()) << file.Error();
  const std::string written = FileBytes(folder / "all.mif");
  ASSERT_EQ(written.size(), end);
  EXPECT_TRUE(written == BytesBetween(0, end)) << "bytes out of place";
}

// A room takes no more than it claimed: the rest would overwrite the next.
TEST_P(PositionedWritesTest, BytesPastTheRoomAreDroppedAndTold) {
  const fs::path& folder = folder_;
  PendingOutputFile file((folder / "all.mif").string());
  ASSERT_TRUE(file.IsOpen()) << file.Error();
  const bool direct = GetParam().direct && file.OpenDirectWrites() && file.Reserve(4 * kBlock) == 0;
  const std::string next = BytesBetween(3 * kBlock, 4 * kBlock);
  ASSERT_EQ(file.WriteAt(next, 3 * kBlock), 0);
  const DirectBlocks staged(kBlock);
  PositionedWrites writes(file, 0, 3 * kBlock, direct ? &staged : nullptr);
  const std::string bytes = BytesBetween(0, 3 * kBlock + 10);
  EXPECT_EQ(writes.Write(std::span<const char>(bytes).first(2 * kBlock)), 0);
  EXPECT_FALSE(writes.Filled());
  EXPECT_EQ(writes.Write(std::span<const char>(bytes).subspan(2 * kBlock)), 0);
  EXPECT_FALSE(writes.Filled());
  ASSERT_TRUE(file.Finish()) << file.Error();
  ASSERT_TRUE(file.Commit()) << file.Error();
  EXPECT_EQ(FileBytes(folder / "all.mif").substr(3 * kBlock), next);
}

INSTANTIATE_TEST_SUITE_P(Ways, PositionedWritesTest,
                         ::testing::Values(Filling{"DirectInTheTemporaryFolder", true, ""},
                                           Filling{"BufferedInTheTemporaryFolder", false, ""},
                                           Filling{"DirectAskedOnTmpfs", true, "/dev/shm"}),
                         [](const ::testing::TestParamInfo<Filling>& way) {
                           return way.param.name;
                         });

}  // namespace
}  // namespace globetile
