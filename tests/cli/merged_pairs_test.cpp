// A merged file filled by many jobs at once, each in its room: whichever way
// the bytes take (past the page cache for whole blocks, through it for the
// blocks two rooms share), in whatever pieces and order they come, the file
// holds every room's bytes in place and nothing else.
#include "cli/merged_pairs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/output_file.h"
#include "engine/pass/conversion_pass.h"
#include "tile_fixture.h"

namespace globetile::cli {
namespace {

namespace fs = std::filesystem;
using globetile::testing::FileBytes;
using globetile::testing::TemporaryFolder;
using testkit::ScratchFolder;

constexpr std::uint64_t kBlock = OutputFile::kDirectBlock;

// Bytes that tell their offset apart, so that one out of place shows.
char ByteAt(std::uint64_t offset) {
  return static_cast<char>('!' + (offset * 7 + offset / 251) % 90);
}

std::string BytesBetween(std::uint64_t begin, std::uint64_t end) {
  std::string bytes;
  for (std::uint64_t offset = begin; offset < end; ++offset) bytes += ByteAt(offset);
  return bytes;
}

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
      MergedPairs::PositionedWrites writes(file, offsets[room], roomSizes[room],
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
  MergedPairs::PositionedWrites writes(file, 0, 3 * kBlock, direct ? &staged : nullptr);
  const std::string bytes = BytesBetween(0, 3 * kBlock + 10);
  EXPECT_EQ(writes.Write(std::span<const char>(bytes).first(2 * kBlock)), 0);
  EXPECT_FALSE(writes.Filled());
  EXPECT_EQ(writes.Write(std::span<const char>(bytes).subspan(2 * kBlock)), 0);
  EXPECT_FALSE(writes.Filled());
  ASSERT_TRUE(file.Finish()) << file.Error();
  ASSERT_TRUE(file.Commit()) << file.Error();
  EXPECT_EQ(FileBytes(folder / "all.mif").substr(3 * kBlock), next);
}

// Three average tiles side by side, a merged pair's jobs.
std::vector<TileJob> ThreeJobs() {
  std::vector<TileJob> jobs;
  for (const int longitude : {6, 7, 8}) {
    TileJob& job = jobs.emplace_back();
    job.tile.kind = TileKind::kAverage;
    job.tile.square = Square{longitude, 45};
  }
  return jobs;
}

// Fills a room with the bytes of its place.
void Fill(MergedPairs::Room& room, std::uint64_t mifAt, std::uint64_t mifBytes, std::uint64_t midAt,
          std::uint64_t midBytes) {
  EXPECT_EQ(room.mif->Write(BytesBetween(mifAt, mifAt + mifBytes)), 0);
  EXPECT_EQ(room.mid->Write(BytesBetween(midAt, midAt + midBytes)), 0);
  EXPECT_TRUE(room.mif->Filled() && room.mid->Filled());
}

// A reservation that the disk cannot hold fails part way, as on a full ext4:
// what it took goes back, so does what the other file held past its
// claims, and the merge goes on into the room there is, its pair whole.
TEST(MergedPairReservations, OneThatFailsGivesBackAllRoomPastTheClaims) {
  const TemporaryFolder folder;
  const std::vector<TileJob> jobs = ThreeJobs();
  MergedPairs merged("m", folder.Text(), jobs, nullptr, false, {});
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
  const std::uint64_t header = PairHeader(TileKind::kAverage).size();
  const std::uint64_t mifBytes = 3 << 20;
  const std::uint64_t midBytes = 100000;
  MergedPairs::Room first = merged.Claim(0, mifBytes, midBytes);
  MergedPairs::Room second = merged.Claim(1, mifBytes, midBytes);
  MergedPairs::Room third = merged.Claim(2, mifBytes, midBytes);
  SetReserveHook({});
  if (descriptors.size() < 2) GTEST_SKIP() << "the temporary folder takes no direct writes";
  ASSERT_TRUE(failed);
  struct stat mid {};
  ASSERT_EQ(fstat(descriptors[1], &mid), 0);
  EXPECT_EQ(static_cast<std::uint64_t>(mid.st_size), 3 * midBytes) << "the .mid's room kept";

  Fill(first, header, mifBytes, 0, midBytes);
  Fill(second, header + mifBytes, mifBytes, midBytes, midBytes);
  Fill(third, header + 2 * mifBytes, mifBytes, 2 * midBytes, midBytes);
  for (const std::size_t job : {0u, 1u, 2u}) merged.Finished(job, "", 1);
  const std::vector<MergedPairs::Outcome> outcomes = merged.Commit("");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].Written()) << outcomes[0].failure;
  EXPECT_TRUE(FileBytes(folder.Path() / "ma.mif").substr(header) ==
              BytesBetween(header, header + 3 * mifBytes));
  EXPECT_TRUE(FileBytes(folder.Path() / "ma.mid") == BytesBetween(0, 3 * midBytes));
}

INSTANTIATE_TEST_SUITE_P(Ways, PositionedWritesTest,
                         ::testing::Values(Filling{"DirectInTheTemporaryFolder", true, ""},
                                           Filling{"BufferedInTheTemporaryFolder", false, ""},
                                           Filling{"DirectAskedOnTmpfs", true, "/dev/shm"}),
                         [](const ::testing::TestParamInfo<Filling>& way) {
                           return way.param.name;
                         });

// The merged pair of one tile whose objects are `objects` bytes long, at
// the end of a run that a stop may have reached.
struct EndOfRun {
  const char* name;
  std::uint64_t objects;
  bool stopped;
  bool keepEmpty;
  bool written;
  const char* failure;
  bool empty;
};

std::ostream& operator<<(std::ostream& out, const EndOfRun& end) { return out << end.name; }

class MergedPairsCommit : public ::testing::TestWithParam<EndOfRun> {};

// A stop before the commit begins keeps the pair from being written, as one
// of no object is unless asked for; either leaves an earlier pair as it was.
TEST_P(MergedPairsCommit, WritesThePairOnlyWhenWholeNotStoppedAndHoldingObjects) {
  const EndOfRun& end = GetParam();
  const TemporaryFolder folder;
  std::vector<TileJob> jobs(1);
  jobs[0].tile = *ReadTileName("E006N45.AVG");
  globetile::testing::WriteBytes(folder.Path() / "ma.mif", "earlier");
  globetile::testing::WriteBytes(folder.Path() / "ma.mid", "earlier");
  MergedPairs merged("m", folder.Text(), jobs, nullptr, end.keepEmpty, [&] { return end.stopped; });
  MergedPairs::Room room = merged.Claim(0, end.objects, 0);
  const std::string objects(end.objects, 'x');
  ASSERT_EQ(room.mif->Write(objects), 0);
  // Three objects in the bytes, or none.
  const int objectCount = end.objects > 0 ? 3 : 0;
  merged.Finished(0, "", objectCount);

  const std::vector<MergedPairs::Outcome> outcomes = merged.Commit("");

  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].failure, end.failure);
  EXPECT_EQ(outcomes[0].empty, end.empty);
  EXPECT_EQ(outcomes[0].Written(), end.written);
  EXPECT_EQ(outcomes[0].squares, 1u);
  EXPECT_EQ(outcomes[0].objects, static_cast<std::uint64_t>(objectCount));
  const std::string mif = FileBytes(folder.Path() / "ma.mif");
  EXPECT_EQ(mif != "earlier", end.written) << mif;
  EXPECT_EQ(globetile::testing::FileNamesIn(folder.Path()),
            (std::vector<std::string>{"ma.mid", "ma.mif"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, MergedPairsCommit,
    ::testing::Values(EndOfRun{"Whole", 10, false, false, true, "", false},
                      EndOfRun{"StoppedAfterTheLastTile", 10, true, false, false,
                               "the run was stopped", false},
                      EndOfRun{"NoObject", 0, false, false, false, "", true},
                      EndOfRun{"NoObjectKeptEmpty", 0, false, true, true, "", false}),
    [](const ::testing::TestParamInfo<EndOfRun>& end) { return end.param.name; });

}  // namespace
}  // namespace globetile::cli
