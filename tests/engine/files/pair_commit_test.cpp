// A pair's two files go into place in several folder steps. A kill before
// any of them, once the next run has settled what was left, must leave the
// pair whole, old or new, and no file of ours behind; a step that fails
// undoes what it can and says what it could not.
#include "engine/files/pair_commit.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <new>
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

// A commit's files: the pair, and a picture beside it where the case has
// one; nullopt for a file that is not there.
struct GroupState {
  std::optional<std::string> mif;
  std::optional<std::string> mid;
  std::optional<std::string> png;
  bool operator==(const GroupState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GroupState& state) {
  return out << "{" << state.mif.value_or("(none)") << ", " << state.mid.value_or("(none)") << ", "
             << state.png.value_or("(none)") << "}";
}

std::optional<std::string> FileAt(const fs::path& path) {
  if (!fs::exists(path)) return std::nullopt;
  return FileBytes(path);
}

// A tile's pair, whose role names tell it apart by their shape, or a
// merged one, which only the commit record makes ours.
// A group of one main file has it in place of the .mif.
struct GroupNames {
  explicit GroupNames(const std::string& stem, bool alone = false)
      : mif(stem + (alone ? ".gpkg" : ".mif")), mid(stem + ".mid"), png(stem + ".png") {}
  std::string mif;
  std::string mid;
  std::string png;
};

const GroupNames kTilePair("E006N45a");

GroupState StateIn(const fs::path& folder, const GroupNames& names = kTilePair) {
  return {FileAt(folder / names.mif), FileAt(folder / names.mid), FileAt(folder / names.png)};
}

void Place(const fs::path& folder, const GroupState& state, const GroupNames& names = kTilePair) {
  if (state.mif) WriteBytes(folder / names.mif, *state.mif);
  if (state.mid) WriteBytes(folder / names.mid, *state.mid);
  if (state.png) WriteBytes(folder / names.png, *state.png);
}

const GroupState kNewPair{"new geometry", "new attributes", std::nullopt};
const GroupState kOldPair{"old geometry", "old attributes", std::nullopt};
const GroupState kOldGroup{"old geometry", "old attributes", "old picture"};
constexpr const char* kNewPicture = "new picture";

struct Case {
  const char* name;
  GroupState before;
  bool named;    // named temporary files, as without O_TMPFILE
  bool keep;     // with a kept folder, as for squares of a .gz file
  bool picture;  // a picture beside the pair, committed with it
  const char* stem = "E006N45a";
  bool alone = false;  // one main file in place of the pair (CommitGroup)
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// What the folder holds once the case's commit went through.
GroupState Committed(const Case& c) {
  GroupState state = kNewPair;
  if (c.alone) state.mid = c.before.mid;
  state.png = c.picture ? std::optional<std::string>(kNewPicture) : c.before.png;
  return state;
}

// Writes the new group and commits it, in a child process whose hook may
// kill it before its `killAt`-th step or fail the step named by `failure`.
class Commit {
 public:
  Commit(const Case& c, const fs::path& folder)
      : case_(c), folder_(folder), names_(c.stem, c.alone) {}

  // The hook's steps until the commit ended; the commit's failure text.
  std::string Run(const CommitStepHook& hook, bool letGo = true) const {
    if (case_.named) setenv("GLOBETILE_NAMED_TEMPORARY_FILES", "1", 1);
    SetCommitStepHook(hook);
    std::optional<KeptFolder> kept;
    if (case_.keep) kept.emplace(folder_.string());
    KeptGroup replaced;
    std::string failure;
    {
      PendingOutputFile mif((folder_ / names_.mif).string());
      PendingOutputFile mid((folder_ / names_.mid).string());
      PendingOutputFile png((folder_ / names_.png).string());
      mif.Output().Append(*kNewPair.mif);
      mid.Output().Append(*kNewPair.mid);
      png.Output().Append(kNewPicture);
      EXPECT_TRUE(mif.Finish() && mid.Finish() && png.Finish());
      std::vector<PendingOutputFile*> beside;
      if (case_.picture) beside.push_back(&png);
      const FolderLock lock(folder_.string());
      failure = case_.alone ? CommitGroup(mif, beside, kept ? &*kept : nullptr, replaced)
                            : CommitPair(mif, mid, beside, kept ? &*kept : nullptr, replaced);
      if (kept && letGo) kept->LetGoAll();
    }
    SetCommitStepHook({});
    unsetenv("GLOBETILE_NAMED_TEMPORARY_FILES");
    return failure;
  }

  // The step before which the child was killed, its `killAt`-th (counted
  // from 1); none when it committed first.
  std::optional<CommitStep> KilledBefore(int killAt) const {
    int told[2];
    if (pipe(told) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
      int steps = 0;
      Run([&](CommitStep step, const std::string&) {
        if (++steps == killAt && write(told[1], &step, sizeof step) == sizeof step) {
          raise(SIGKILL);
        }
        return 0;
      });
      _exit(0);
    }
    close(told[1]);
    CommitStep step{};
    const bool stepTold = read(told[0], &step, sizeof step) == sizeof step;
    close(told[0]);
    if (!DiedOfKill(child) || !stepTold) return std::nullopt;
    return step;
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
  GroupNames names_;
};

class PairCommitTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { PlaceBefore(); }

  void PlaceBefore() const { Place(folder_.Path(), GetParam().before, Names()); }
  GroupNames Names() const { return GroupNames(GetParam().stem, GetParam().alone); }
  GroupState State() const { return StateIn(folder_.Path(), Names()); }

  // Only the group's files, old or new, and nothing of ours.
  void ExpectWholeAndAlone(const GroupState& expected) const {
    EXPECT_EQ(State(), expected);
    std::vector<std::string> names;
    if (expected.mid) names.push_back(Names().mid);
    if (expected.mif) names.push_back(Names().mif);
    if (expected.png) names.push_back(Names().png);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(FileNamesIn(folder_.Path()), names);
  }

  bool WholePairKept() const {
    return GetParam().keep && GetParam().before.mif && (GetParam().alone || GetParam().before.mid);
  }

  TemporaryFolder folder_;
};

// A pair kept for a file not yet vouched for comes back from a dead run
// however far its commit went; otherwise a commit past its middle step is
// finished.
TEST_P(PairCommitTest, KillAtAnyStepIsSettledByTheNextRun) {
  const Commit commit(GetParam(), folder_.Path());
  int killAt = 1;
  for (std::optional<CommitStep> step; (step = commit.KilledBefore(killAt)); ++killAt) {
    SCOPED_TRACE("killed before step " + std::to_string(killAt));
    SettleInterruptedCommits(folder_.Text());
    const GroupState settled = State();
    const bool putBack = WholePairKept() && *step != CommitStep::kKeptFilesGone;
    ExpectWholeAndAlone(putBack || settled == GetParam().before ? GetParam().before
                                                                : Committed(GetParam()));
    SettleInterruptedCommits(folder_.Text());
    EXPECT_EQ(State(), settled) << "settling twice changed the group";
    fs::remove_all(folder_.Path());
    fs::create_directory(folder_.Path());
    PlaceBefore();
  }
  // A main file alone taking a free name does so in one step.
  const bool oneStep = GetParam().alone && !GetParam().picture && !GetParam().before.mif;
  EXPECT_GE(killAt, oneStep ? 2 : 4) << "too few steps were reached";
  ExpectWholeAndAlone(Committed(GetParam()));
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
  const GroupNames names = Names();
  std::vector<std::pair<std::string, bool>> files{{names.mif, GetParam().before.mif.has_value()}};
  if (!GetParam().alone) files.emplace_back(names.mid, GetParam().before.mid.has_value());
  if (GetParam().picture) files.emplace_back(names.png, GetParam().before.png.has_value());
  for (const auto& [name, existed] : files) {
    SCOPED_TRACE(name);
    std::size_t writeOut = steps.size();
    std::size_t inPlace = steps.size();
    for (std::size_t index = 0; index < steps.size(); ++index) {
      const auto& [step, path] = steps[index];
      if (path != name) continue;
      if (step == CommitStep::kWriteOutStarted) writeOut = index;
      if (step == CommitStep::kMifInPlace || step == CommitStep::kMidInPlace ||
          step == CommitStep::kBesideInPlace) {
        inPlace = index;
      }
    }
    ASSERT_LT(inPlace, steps.size()) << "never put in place";
    if (existed) {
      EXPECT_LT(writeOut, inPlace);
    } else {
      EXPECT_EQ(writeOut, steps.size()) << "a file that replaces none needs no early write-out";
    }
  }
  ExpectWholeAndAlone(Committed(GetParam()));
}

// A run that dies after its commit, before the file it converted was
// vouched for: the next run puts the kept pair back, whole, with what stood
// beside it (a picture where none stood goes).
TEST_P(PairCommitTest, DeadRunsKeptPairIsPutBack) {
  const Commit commit(GetParam(), folder_.Path());
  commit.RunAndDie();
  SettleInterruptedCommits(folder_.Text());
  ExpectWholeAndAlone(WholePairKept() ? GetParam().before : Committed(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairCommitTest,
    ::testing::Values(
        Case{"Fresh", {}, false, false, false}, Case{"FreshNamed", {}, true, false, false},
        Case{"OverOldPair", kOldPair, false, false, false},
        Case{"OverOldPairNamed", kOldPair, true, false, false},
        Case{"OverLoneMif", {"old geometry", std::nullopt, std::nullopt}, false, false, false},
        Case{"OverLoneMid", {std::nullopt, "old attributes", std::nullopt}, false, false, false},
        Case{
            "OverLoneMidNamed", {std::nullopt, "old attributes", std::nullopt}, true, false, false},
        Case{"OverOldPairKept", kOldPair, false, true, false},
        Case{"OverOldPairKeptNamed", kOldPair, true, true, false},
        Case{"FreshKept", {}, false, true, false},
        // Pictures beside the pair, and names only a commit record makes ours.
        Case{"FreshWithPicture", {}, false, false, true},
        Case{"OverOldGroup", kOldGroup, false, false, true},
        Case{"OverOldGroupNamed", kOldGroup, true, false, true},
        Case{"OverLonePicture", {std::nullopt, std::nullopt, "old picture"}, false, false, true},
        Case{"OverOldGroupKept", kOldGroup, false, true, true},
        Case{"PictureWhereNoneStoodKept", kOldPair, false, true, true},
        Case{"OverOldPictureNotInTheGroup", kOldGroup, false, false, false},
        Case{"MergedFresh", {}, false, false, false, "regiona"},
        Case{"MergedOverOldGroup", kOldGroup, false, false, true, "regiona"},
        Case{"MergedOverLoneMidNamed",
             {std::nullopt, "old attributes", std::nullopt},
             true,
             false,
             true,
             "region.a"},
        // One main file and the files beside it.
        Case{"MainFresh", {}, false, false, false, "E006N45a", true},
        Case{"MainFreshWithPicture", {}, true, false, true, "E006N45a", true},
        Case{"MainOverOldGroup", kOldGroup, true, false, true, "E006N45a", true},
        Case{"MainOverLonePicture",
             {std::nullopt, std::nullopt, "old picture"},
             true,
             false,
             true,
             "E006N45a",
             true},
        Case{"MainOverOldGroupKept", kOldGroup, true, true, true, "E006N45a", true},
        Case{"MainOverOldMainKept", kOldPair, true, true, false, "region", true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Settling touches only what a dead run of ours left: not a file being
// written by a live run, nor a user's file that merely looks like ours.
TEST(SettlingInterruptedCommits, LeavesLiveTemporariesAndOthersFilesAlone) {
  const TemporaryFolder folder;
  const std::vector<std::string> others{".E006N45a~zz",        ".gt.profile", ".notes~nd",
                                        ".E006N45~nf",         "E006N45a~nd", ".regiona~nd",
                                        ".gt12345678~commits~"};
  for (const std::string& name : others) WriteBytes(folder.Path() / name, "theirs");
  setenv("GLOBETILE_NAMED_TEMPORARY_FILES", "1", 1);
  PendingOutputFile live((folder.Path() / kTilePair.mif).string());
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
  GroupState before;
  bool keep;
  bool picture;
  CommitStep failing;
  GroupState after;
  std::string failingFile;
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
  const Case commitCase{c.name, c.before, true, c.keep, c.picture};
  const std::string failure =
      Commit(commitCase, folder_.Path()).Run([&](CommitStep step, const std::string&) {
        return step == c.failing ? EIO : 0;
      });
  std::string expected =
      "Cannot write " + (folder_.Path() / c.failingFile).string() + ": Input/output error";
  if (*c.addition) expected += "; " + (folder_.Path() / kTilePair.mif).string() + c.addition;
  EXPECT_EQ(failure, expected);
  EXPECT_EQ(StateIn(folder_.Path()), c.after);
  std::vector<std::string> names;
  if (c.after.mid) names.push_back(kTilePair.mid);
  if (c.after.mif) names.push_back(kTilePair.mif);
  if (c.after.png) names.push_back(kTilePair.png);
  EXPECT_EQ(FileNamesIn(folder_.Path()), names) << "a temporary file is left";
}

constexpr const char* kReplacedAllTheSame = " was replaced by the new one all the same";
const GroupState kOldLoneMid{std::nullopt, "old attributes", std::nullopt};

INSTANTIATE_TEST_SUITE_P(
    Cases, PairCommitFailure,
    ::testing::Values(FailureCase{"MidNotNamed", kOldPair, false, false, CommitStep::kMidNamed,
                                  kOldPair, kTilePair.mid, ""},
                      FailureCase{"MifNotInPlace", kOldPair, false, false, CommitStep::kMifInPlace,
                                  kOldPair, kTilePair.mif, ""},
                      FailureCase{"MidNotInPlace",
                                  kOldPair,
                                  false,
                                  false,
                                  CommitStep::kMidInPlace,
                                  {"new geometry", "old attributes", std::nullopt},
                                  kTilePair.mid,
                                  kReplacedAllTheSame},
                      FailureCase{"MidNotInPlaceOldPairKept", kOldPair, true, false,
                                  CommitStep::kMidInPlace, kOldPair, kTilePair.mid, ""},
                      FailureCase{"MidNotInPlaceBesideNoMif", kOldLoneMid, false, false,
                                  CommitStep::kMidInPlace, kOldLoneMid, kTilePair.mid, ""},
                      FailureCase{"MifNotInPlaceBesideNoMif",
                                  {},
                                  false,
                                  false,
                                  CommitStep::kMifInPlace,
                                  {},
                                  kTilePair.mif,
                                  ""},
                      FailureCase{"PictureNotNamed", kOldGroup, false, true,
                                  CommitStep::kBesideNamed, kOldGroup, kTilePair.png, ""},
                      FailureCase{"PictureNotInPlace",
                                  kOldGroup,
                                  false,
                                  true,
                                  CommitStep::kBesideInPlace,
                                  {"new geometry", "old attributes", "old picture"},
                                  kTilePair.png,
                                  kReplacedAllTheSame},
                      FailureCase{"PictureNotInPlaceOldGroupKept", kOldGroup, true, true,
                                  CommitStep::kBesideInPlace, kOldGroup, kTilePair.png, ""},
                      FailureCase{"PictureWhereNoneStoodNotInPlaceKept", kOldPair, true, true,
                                  CommitStep::kBesideInPlace, kOldPair, kTilePair.png, ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The kept pairs of a run go in one step once vouched for: a kill before it
// brings every one back, a kill after it none, and nothing of ours is left.
TEST(LettingKeptPairsGo, AKillBringsBackEveryPairOrNone) {
  const std::vector<GroupNames> pairs{GroupNames("E006N45a"), GroupNames("E007N45a"),
                                      GroupNames("regiona")};
  for (const CommitStep killedAt : {CommitStep::kKeptLetGo, CommitStep::kKeptFilesGone}) {
    SCOPED_TRACE(killedAt == CommitStep::kKeptLetGo ? "before the rename" : "after it");
    const TemporaryFolder folder;
    for (const GroupNames& names : pairs) Place(folder.Path(), kOldGroup, names);
    const pid_t child = fork();
    if (child == 0) {
      KeptFolder kept(folder.Text());
      for (const GroupNames& names : pairs) {
        PendingOutputFile mif((folder.Path() / names.mif).string());
        PendingOutputFile mid((folder.Path() / names.mid).string());
        PendingOutputFile png((folder.Path() / names.png).string());
        mif.Output().Append(*kNewPair.mif);
        mid.Output().Append(*kNewPair.mid);
        png.Output().Append(kNewPicture);
        KeptGroup replaced;
        const FolderLock lock(folder.Text());
        if (!mif.Finish() || !mid.Finish() || !png.Finish() ||
            !CommitPair(mif, mid, {&png}, &kept, replaced).empty()) {
          _exit(1);
        }
      }
      SetCommitStepHook([&](CommitStep step, const std::string&) {
        if (step == killedAt) raise(SIGKILL);
        return 0;
      });
      const FolderLock lock(folder.Text());
      kept.LetGoAll();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << WEXITSTATUS(status);

    SettleInterruptedCommits(folder.Text());

    const GroupState expected{kNewPair.mif, kNewPair.mid, kNewPicture};
    std::vector<std::string> names;
    for (const GroupNames& pair : pairs) {
      SCOPED_TRACE(pair.mif);
      EXPECT_EQ(StateIn(folder.Path(), pair),
                killedAt == CommitStep::kKeptLetGo ? kOldGroup : expected);
      names.insert(names.end(), {pair.mif, pair.mid, pair.png});
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(FileNamesIn(folder.Path()), names) << "a file of ours is left";
  }
}

// A role name that a run lost with the machine left, its record gone with
// it, does not keep the next commit of that name from going through.
TEST(CommittingAfterACrash, ReplacesAStaleRoleName) {
  const TemporaryFolder folder;
  const GroupNames names("regiona");
  Place(folder.Path(), kOldPair, names);
  WriteBytes(folder.Path() / ".regiona~nd", "stale");
  const Case c{"Merged", kOldPair, false, false, false, "regiona"};
  EXPECT_EQ(Commit(c, folder.Path()).Run({}), "");
  EXPECT_EQ(StateIn(folder.Path(), names), kNewPair);
  EXPECT_EQ(FileNamesIn(folder.Path()), (std::vector<std::string>{names.mid, names.mif}));
}

// Memory that runs out once the .mif took its free name, before the .mid
// followed, takes the .mif back as a failed step does: no lone .mif.
TEST(CommitShortOfMemory, TakesBackTheMifWhoseMidCannotFollow) {
  const TemporaryFolder folder;
  const Case c{"BesideNoMif", {}, false, false, false};
  EXPECT_THROW(Commit(c, folder.Path()).Run([](CommitStep step, const std::string&) -> int {
    if (step == CommitStep::kMidInPlace) throw std::bad_alloc();
    return 0;
  }),
               std::bad_alloc);
  SetCommitStepHook({});
  EXPECT_EQ(FileNamesIn(folder.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace globetile
