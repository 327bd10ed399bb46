// A pair's two files go into place in several folder steps. A kill before
// any of them, once the next run has settled what was left, must leave the
// pair whole, old or new, and no file of ours behind; a step that fails
// undoes what it can and says what it could not.
#include "engine/files/pair_commit.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/folder_lock.h"
#include "engine/files/interrupted_commits.h"
#include "engine/files/kept_folder.h"
#include "tile_fixture.h"

namespace globetile {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::FileNamesIn;
using testing::TemporaryFolder;
using testing::WriteBytes;

constexpr const char* kMif = "E006N45a.mif";
constexpr const char* kMid = "E006N45a.mid";

// What a folder holds of the pair; nullopt for a file that is not there.
struct PairState {
  std::optional<std::string> mif;
  std::optional<std::string> mid;
  bool operator==(const PairState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PairState& state) {
  return out << "{" << state.mif.value_or("(none)") << ", " << state.mid.value_or("(none)") << "}";
}

std::optional<std::string> FileAt(const fs::path& path) {
  if (!fs::exists(path)) return std::nullopt;
  return FileBytes(path);
}

PairState StateIn(const fs::path& folder) { return {FileAt(folder / kMif), FileAt(folder / kMid)}; }

void Place(const fs::path& folder, const PairState& state) {
  if (state.mif) WriteBytes(folder / kMif, *state.mif);
  if (state.mid) WriteBytes(folder / kMid, *state.mid);
}

const PairState kNewPair{"new geometry", "new attributes"};
const PairState kOldPair{"old geometry", "old attributes"};

struct Case {
  const char* name;
  PairState before;
  bool named;  // named temporary files, as without O_TMPFILE
  bool keep;   // with a kept folder, as for squares of a .gz file
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// Writes the new pair and commits it, in a child process whose hook may
// kill it before its `killAt`-th step or fail the step named by `failure`.
class Commit {
 public:
  Commit(const Case& c, const fs::path& folder) : case_(c), folder_(folder) {}

  // The hook's steps until the commit ended; the commit's failure text.
  std::string Run(const CommitStepHook& hook, bool letGo = true) const {
    if (case_.named) setenv("GLOBETILE_NAMED_TEMPORARY_FILES", "1", 1);
    SetCommitStepHook(hook);
    std::optional<KeptFolder> kept;
    if (case_.keep) kept.emplace(folder_.string());
    KeptGroup replaced;
    std::string failure;
    {
      PendingOutputFile mif((folder_ / kMif).string());
      PendingOutputFile mid((folder_ / kMid).string());
      mif.Output().Append(*kNewPair.mif);
      mid.Output().Append(*kNewPair.mid);
      EXPECT_TRUE(mif.Finish() && mid.Finish());
      const FolderLock lock(folder_.string());
      failure = CommitPair(mif, mid, kept ? &*kept : nullptr, replaced);
    }
    if (kept && letGo) kept->LetGo(replaced);
    SetCommitStepHook({});
    unsetenv("GLOBETILE_NAMED_TEMPORARY_FILES");
    return failure;
  }

  // True when the child was killed before step `killAt` (counted from 1),
  // false when it committed first.
  bool KilledBefore(int killAt) const {
    const pid_t child = fork();
    if (child == 0) {
      int steps = 0;
      Run([&](CommitStep, const std::string&) {
        if (++steps == killAt) raise(SIGKILL);
        return 0;
      });
      _exit(0);
    }
    return DiedOfKill(child);
  }

  // Commits in a child that dies at once after, as if killed.
  void RunAndDie() const {
    const pid_t child = fork();
    if (child == 0) {
      Run({}, false);
      _exit(0);
    }
    DiedOfKill(child);
  }

 private:
  static bool DiedOfKill(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  const Case& case_;
  fs::path folder_;
};

class PairCommitTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { Place(folder_.Path(), GetParam().before); }

  // Only the pair's files, old or new, and nothing of ours.
  void ExpectWholeAndAlone(const PairState& expected) const {
    EXPECT_EQ(StateIn(folder_.Path()), expected);
    std::vector<std::string> names;
    if (expected.mid) names.push_back(kMid);
    if (expected.mif) names.push_back(kMif);
    EXPECT_EQ(FileNamesIn(folder_.Path()), names);
  }

  TemporaryFolder folder_;
};

// A pair kept for a file not yet vouched for comes back from a dead run
// however far its commit went; otherwise a commit past its middle step is
// finished.
TEST_P(PairCommitTest, KillAtAnyStepIsSettledByTheNextRun) {
  const Commit commit(GetParam(), folder_.Path());
  int killAt = 1;
  for (; commit.KilledBefore(killAt); ++killAt) {
    SCOPED_TRACE("killed before step " + std::to_string(killAt));
    SettleInterruptedCommits(folder_.Text());
    const PairState settled = StateIn(folder_.Path());
    const bool wholePairKept = GetParam().keep && GetParam().before.mif && GetParam().before.mid;
    ExpectWholeAndAlone(wholePairKept || settled == GetParam().before ? GetParam().before
                                                                      : kNewPair);
    SettleInterruptedCommits(folder_.Text());
    EXPECT_EQ(StateIn(folder_.Path()), settled) << "settling twice changed the pair";
    fs::remove_all(folder_.Path());
    fs::create_directory(folder_.Path());
    Place(folder_.Path(), GetParam().before);
  }
  EXPECT_GE(killAt, 4) << "too few steps were reached";
  ExpectWholeAndAlone(kNewPair);
}

// ext4 starts writing a file out when a rename replaces one with it, not
// when it takes a free name; the commit must start it itself for each file
// that replaces one, before it does, and for no other.
TEST_P(PairCommitTest, WriteOutStartsBeforeAFileIsReplacedAndOnlyThen) {
  std::vector<std::pair<CommitStep, std::string>> steps;
  const std::string failure =
      Commit(GetParam(), folder_.Path()).Run([&](CommitStep step, const std::string& path) {
        steps.emplace_back(step, fs::path(path).filename().string());
        return 0;
      });
  ASSERT_EQ(failure, "");
  for (const auto& [name, existed] : {std::pair{kMif, GetParam().before.mif.has_value()},
                                      std::pair{kMid, GetParam().before.mid.has_value()}}) {
    SCOPED_TRACE(name);
    std::size_t writeOut = steps.size();
    std::size_t inPlace = steps.size();
    for (std::size_t index = 0; index < steps.size(); ++index) {
      const auto& [step, path] = steps[index];
      if (path != name) continue;
      if (step == CommitStep::kWriteOutStarted) writeOut = index;
      if (step == CommitStep::kMifInPlace || step == CommitStep::kMidInPlace) inPlace = index;
    }
    ASSERT_LT(inPlace, steps.size()) << "never put in place";
    if (existed) {
      EXPECT_LT(writeOut, inPlace);
    } else {
      EXPECT_EQ(writeOut, steps.size()) << "a file that replaces none needs no early write-out";
    }
  }
  ExpectWholeAndAlone(kNewPair);
}

// A run that dies after its commit, before the file it converted was
// vouched for: the next run puts the kept pair back, whole.
TEST_P(PairCommitTest, DeadRunsKeptPairIsPutBack) {
  const Commit commit(GetParam(), folder_.Path());
  commit.RunAndDie();
  SettleInterruptedCommits(folder_.Text());
  const bool wholePairKept = GetParam().keep && GetParam().before.mif && GetParam().before.mid;
  ExpectWholeAndAlone(wholePairKept ? GetParam().before : kNewPair);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairCommitTest,
    ::testing::Values(Case{"Fresh", {}, false, false}, Case{"FreshNamed", {}, true, false},
                      Case{"OverOldPair", kOldPair, false, false},
                      Case{"OverOldPairNamed", kOldPair, true, false},
                      Case{"OverLoneMif", {"old geometry", std::nullopt}, false, false},
                      Case{"OverLoneMid", {std::nullopt, "old attributes"}, false, false},
                      Case{"OverLoneMidNamed", {std::nullopt, "old attributes"}, true, false},
                      Case{"OverOldPairKept", kOldPair, false, true},
                      Case{"OverOldPairKeptNamed", kOldPair, true, true},
                      Case{"FreshKept", {}, false, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Settling touches only what a dead run of ours left: not a file being
// written by a live run, nor a user's file that merely looks like ours.
TEST(SettlingInterruptedCommits, LeavesLiveTemporariesAndOthersFilesAlone) {
  const TemporaryFolder folder;
  const std::vector<std::string> others{".E006N45a~zz", ".gt.profile", ".notes~nd", ".E006N45~nf",
                                        "E006N45a~nd"};
  for (const std::string& name : others) WriteBytes(folder.Path() / name, "theirs");
  setenv("GLOBETILE_NAMED_TEMPORARY_FILES", "1", 1);
  PendingOutputFile live((folder.Path() / kMif).string());
  unsetenv("GLOBETILE_NAMED_TEMPORARY_FILES");
  ASSERT_TRUE(live.IsOpen()) << live.Error();
  const std::vector<std::string> before = FileNamesIn(folder.Path());
  ASSERT_EQ(before.size(), others.size() + 1);

  SettleInterruptedCommits(folder.Text());

  EXPECT_EQ(FileNamesIn(folder.Path()), before);
}

// A step that fails (not a kill) is undone where it can be; where the old
// .mif is gone for good, the message says so. Named files, as on a file
// system without hard links (FAT through FUSE), where only renames serve.
struct FailureCase {
  const char* name;
  PairState before;
  bool keep;
  CommitStep failing;
  PairState after;
  const char* failingFile;
  const char* addition;  // to the message, after the system's reason
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.name; }

class PairCommitFailure : public ::testing::TestWithParam<FailureCase> {
 protected:
  TemporaryFolder folder_;
};

TEST_P(PairCommitFailure, KeepsTheOldPairOrSaysWhatWasReplaced) {
  const FailureCase& c = GetParam();
  Place(folder_.Path(), c.before);
  const Case commitCase{c.name, c.before, true, c.keep};
  const std::string failure =
      Commit(commitCase, folder_.Path()).Run([&](CommitStep step, const std::string&) {
        return step == c.failing ? EIO : 0;
      });
  std::string expected =
      "Cannot write " + (folder_.Path() / c.failingFile).string() + ": Input/output error";
  if (*c.addition) expected += "; " + (folder_.Path() / kMif).string() + c.addition;
  EXPECT_EQ(failure, expected);
  EXPECT_EQ(StateIn(folder_.Path()), c.after);
  std::vector<std::string> names;
  if (c.after.mid) names.push_back(kMid);
  if (c.after.mif) names.push_back(kMif);
  EXPECT_EQ(FileNamesIn(folder_.Path()), names) << "a temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairCommitFailure,
    ::testing::Values(
        FailureCase{"MidNotNamed", kOldPair, false, CommitStep::kMidNamed, kOldPair, kMid, ""},
        FailureCase{"MifNotInPlace", kOldPair, false, CommitStep::kMifInPlace, kOldPair, kMif, ""},
        FailureCase{"MidNotInPlace",
                    kOldPair,
                    false,
                    CommitStep::kMidInPlace,
                    {"new geometry", "old attributes"},
                    kMid,
                    " was replaced by the new one all the same"},
        FailureCase{"MidNotInPlaceOldPairKept", kOldPair, true, CommitStep::kMidInPlace, kOldPair,
                    kMid, ""},
        FailureCase{"MidNotInPlaceBesideNoMif",
                    {std::nullopt, "old attributes"},
                    false,
                    CommitStep::kMidInPlace,
                    {std::nullopt, "old attributes"},
                    kMid,
                    ""},
        FailureCase{"MifNotInPlaceBesideNoMif", {}, false, CommitStep::kMifInPlace, {}, kMif, ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace globetile
