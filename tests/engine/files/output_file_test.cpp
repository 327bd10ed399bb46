// The file and the buffer every output goes through: a file without a name
// takes its name by either way of linking, a reservation that fails keeps
// nothing, and the buffer hands over every byte in order and keeps the
// first failure.
#include "engine/files/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/output_buffer.h"
#include "tile_fixture.h"

namespace globetile {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::FileNamesIn;
using testing::TemporaryFolder;

// One way of giving an open, nameless file its name. The member pointer lets the same tests run
// once for each way.
struct LinkWay {
  const char* name;
  int (OutputFile::*link)(const std::string& path) const;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const LinkWay& way) { return out << way.name; }

class UnnamedFile : public ::testing::TestWithParam<LinkWay> {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running.
    if (!UnnamedFilesBuilt()) GTEST_SKIP() << "this build has no unnamed files";
  }

  int LinkAs(const OutputFile& file, const fs::path& path) const {
    return (file.*GetParam().link)(path.string());
  }

  TemporaryFolder folder_;
};

TEST_P(UnnamedFile, TakesItsNameWithEverythingWrittenAndNoOtherName) {
  const fs::path path = folder_.Path() / "E010N45a.mif";
  OutputFile file;
  ASSERT_EQ(file.CreateUnnamed(path.string()), 0);
  ASSERT_EQ(file.Write(std::string_view("whole")), 0);
  // The bytes are already written, yet the folder lists nothing: the name appears only with the
  // link, so no reader can find a half-written file.
  EXPECT_EQ(FileNamesIn(folder_.Path()), std::vector<std::string>{});
  ASSERT_EQ(LinkAs(file, path), 0);
  EXPECT_EQ(FileBytes(path), "whole");
  EXPECT_EQ(FileNamesIn(folder_.Path()), std::vector<std::string>{"E010N45a.mif"});
}

TEST_P(UnnamedFile, RefusesATakenNameAndAMissingFolder) {
  const fs::path path = folder_.Path() / "E010N45a.mif";
  testing::WriteBytes(path, "old");
  OutputFile file;
  ASSERT_EQ(file.CreateUnnamed(path.string()), 0);
  // Linking does not replace a file that has the name already; its old content must stay. The
  // refusal leaves the open file usable, as the next attempt, in an absent folder, fails for its
  // own reason.
  EXPECT_EQ(LinkAs(file, path), EEXIST);
  EXPECT_EQ(FileBytes(path), "old");
  EXPECT_EQ(LinkAs(file, folder_.Path() / "absent" / "E010N45a.mif"), ENOENT);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnnamedFile,
    ::testing::Values(LinkWay{"ThroughTheDescriptor", &OutputFile::LinkThroughDescriptor},
                      LinkWay{"ThroughProc", &OutputFile::LinkThroughProc},
                      LinkWay{"AsTheSystemAllows", &OutputFile::Link}),
    [](const ::testing::TestParamInfo<LinkWay>& way) { return way.param.name; });

// A final path the kernel would refuse only when linking is refused before
// anything is written, as creating it under a temporary name would be.
TEST(UnnamedFileCreation, FailsForAFinalPathTooLongForTheSystem) {
  if (!UnnamedFilesBuilt()) GTEST_SKIP() << "this build has no unnamed files";
  const TemporaryFolder folder;
  OutputFile file;
  // A single name one character over the limit.
  EXPECT_EQ(file.CreateUnnamed((folder.Path() / std::string(NAME_MAX + 1, 'n')).string()),
            ENAMETOOLONG);
  // Here the path as a whole is over its limit too. The same object is asked again after its first
  // refusal.
  EXPECT_EQ(file.CreateUnnamed(folder.Text() + "/" + std::string(PATH_MAX, 'p')), ENAMETOOLONG);
}

TEST(UnnamedFileCreation, OnlyTheSystemsRefusalsMeanNotSupported) {
  // These three say that the system or file system offers no unnamed files. The ones below are
  // real failures, such as a full disk or a missing folder, and must not pass for a missing
  // feature.
  for (const int refusal : {EOPNOTSUPP, EISDIR, EINVAL}) EXPECT_TRUE(MeansNotSupported(refusal));
  for (const int failure : {ENOENT, EACCES, ENOSPC, EROFS, ENOTDIR, ENAMETOOLONG, EEXIST}) {
    EXPECT_FALSE(MeansNotSupported(failure)) << failure;
  }
}

// A reservation that fails part way, as ext4's and xfs's fail on a disk
// without the room, keeps none of what it took: the file is as long as it
// was and holds no more blocks, which the bytes themselves need.
TEST(Reservation, OneThatFailsPartWayGivesBackWhatItTook) {
  const TemporaryFolder folder;
  OutputFile file;
  ASSERT_EQ(file.CreateNew((folder.Path() / "reserved").string()), 0);
  const std::string header = "version 3\r\n";
  ASSERT_EQ(file.WriteAt(header, 0), 0);
  int descriptor = -1;
  struct stat before {};
  struct stat partly {};
  SetReserveHook([&](int reserved, std::int64_t offset, std::int64_t length) {
    descriptor = reserved;
    fstat(reserved, &before);
    if (fallocate(reserved, 0, offset, length / 2) == 0) fstat(reserved, &partly);
    return ENOSPC;
  });
  const int result = file.Reserve(8 << 20);
  SetReserveHook({});
  if (descriptor < 0) GTEST_SKIP() << "this build reserves no room";
  if (partly.st_blocks == 0) GTEST_SKIP() << "the file system reserves no room";
  ASSERT_GT(partly.st_blocks, before.st_blocks);
  EXPECT_EQ(result, ENOSPC);
  struct stat after {};
  ASSERT_EQ(fstat(descriptor, &after), 0);
  EXPECT_EQ(after.st_size, static_cast<off_t>(header.size()));
  EXPECT_LE(after.st_blocks, before.st_blocks);
}

// Takes what the buffer hands over, failing with `failure` from the write
// numbered `failingWrite` (from 1) on.
class RecordingDestination : public ByteDestination {
 public:
  RecordingDestination(int failingWrite, int failure)
      : failingWrite_(failingWrite), failure_(failure) {}

  int Write(std::span<const char> bytes) override {
    // The attempt is counted before it is judged, so Writes() includes failed calls while the
    // sizes and the text hold only what was accepted. With failingWrite 2 the first call is taken,
    // and the second and all later ones fail.
    if (++writes_ >= failingWrite_) return failure_;
    sizes_.push_back(bytes.size());
    text_.append(bytes.data(), bytes.size());
    return 0;
  }

  const std::string& Text() const { return text_; }
  const std::vector<std::size_t>& Sizes() const { return sizes_; }
  int Writes() const { return writes_; }

 private:
  int failingWrite_;
  int failure_;
  int writes_ = 0;
  std::vector<std::size_t> sizes_;
  std::string text_;
};

// A text longer than the buffer, appended and formatted in place.
std::string FillBuffer(OutputBuffer& buffer) {
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    const std::string line = "line " + std::to_string(i) + "\r\n";
    // Even lines are copied in by Append. Odd ones are written straight into the room Reserve
    // returns, and Advance is then told where the written bytes end. Mixing the two shows that
    // they keep one common order.
    if (i % 2 == 0) {
      buffer.Append(line);
    } else {
      char* out = buffer.Reserve(line.size());
      std::copy(line.begin(), line.end(), out);
      buffer.Advance(out + line.size());
    }
    expected += line;
  }
  // One Append of more than three times the capacity, which cannot fit at once and has to reach
  // the destination in several pieces.
  buffer.Append(std::string(3 * OutputBuffer::kCapacity + 7, 'x'));
  return expected + std::string(3 * OutputBuffer::kCapacity + 7, 'x');
}

TEST(OutputBuffer, HandsOverEveryByteInOrderInPiecesOfAtMostItsCapacity) {
  // A failing write of INT_MAX is never reached, so this destination accepts everything.
  RecordingDestination destination(INT_MAX, 0);
  OutputBuffer buffer(destination);
  const std::string expected = FillBuffer(buffer);
  // Some of the bytes must still wait in the buffer here, or the Flush below would prove nothing.
  EXPECT_LT(destination.Text().size(), expected.size()) << "nothing is held back until Flush";
  ASSERT_TRUE(buffer.Flush());
  // Compared outside EXPECT_EQ, so that a mismatch does not print both long texts.
  EXPECT_TRUE(destination.Text() == expected);
  for (const std::size_t size : destination.Sizes()) EXPECT_LE(size, OutputBuffer::kCapacity);
  EXPECT_EQ(buffer.ErrorNumber(), 0);
}

TEST(OutputBuffer, KeepsTheFirstFailureAndWritesNothingAfterIt) {
  RecordingDestination destination(2, ENOSPC);
  OutputBuffer buffer(destination);
  // Goes on appending after the write has failed, without looking at any result; the failure is
  // asked for only at the end.
  FillBuffer(buffer);
  EXPECT_FALSE(buffer.Flush());
  EXPECT_EQ(buffer.ErrorNumber(), ENOSPC);
  // One accepted and one refused: the later appends and the Flush did not reach the destination
  // again.
  EXPECT_EQ(destination.Writes(), 2);
  ASSERT_EQ(destination.Sizes().size(), 1u);
  // Lines of about ten bytes are gathered before they are handed over; passing each on by itself
  // would give a far smaller first piece.
  EXPECT_GT(destination.Sizes()[0], OutputBuffer::kCapacity / 2);
}

}  // namespace
}  // namespace globetile
