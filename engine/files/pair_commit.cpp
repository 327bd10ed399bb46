#include "engine/files/pair_commit.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/files/file_error.h"
#include "engine/files/pair_role_names.h"

namespace globetile {

namespace {

CommitStepHook& Hook() {
  static CommitStepHook hook;
  return hook;
}

int Step(CommitStep step, const std::string& path) { return Hook() ? Hook()(step, path) : 0; }

// What stands at a final name before the commit.
enum class Standing { kNothing, kFile, kFolder };

Standing StandingAt(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ignored);
  if (!std::filesystem::exists(status)) return Standing::kNothing;
  return std::filesystem::is_directory(status) ? Standing::kFolder : Standing::kFile;
}

std::string WriteFailure(const PendingOutputFile& file, int errorNumber) {
  return FileErrorText("Cannot write", file.FinalPath(), errorNumber);
}

class PairCommit {
 public:
  PairCommit(PendingOutputFile& mif, PendingOutputFile& mid) : mif_{mif}, mid_{mid} {}

  std::string Run(KeptFolder* kept, KeptGroup& replaced);

 private:
  struct OneFile {
    PendingOutputFile& pending;
    bool writeOutStarted = false;
  };

  std::string CommitUnderLock();
  static void StartWriteOut(OneFile& file);
  static int MoveOntoFinalName(OneFile& file, CommitStep step);
  std::string CommitBesideOldMif();
  std::string CommitBesideFreeMif();

  OneFile mif_;
  OneFile mid_;
  bool newMifStandsAlone_ = false;  // the .mid failed after the .mif replaced the old one
};

void PairCommit::StartWriteOut(OneFile& file) {
  if (Step(CommitStep::kWriteOutStarted, file.pending.FinalPath()) == 0) {
    file.pending.StartWriteOut();
  }
  file.writeOutStarted = true;
}

// A final name not known to be taken is taken only while free; where it is
// taken, the write-out starts first (of a file that is still open).
int PairCommit::MoveOntoFinalName(OneFile& file, CommitStep step) {
  if (!file.writeOutStarted) {
    if (const int failure = Step(step, file.pending.FinalPath()); failure != 0) return failure;
    const int taking = file.pending.TakeFreeFinalName();
    if (taking != EEXIST) return taking;
    StartWriteOut(file);
  }
  if (const int failure = Step(step, file.pending.FinalPath()); failure != 0) return failure;
  return file.pending.MoveOntoFinalName();
}

std::string PairCommit::CommitBesideOldMif() {
  const std::string mifRole = RolePath(mif_.pending.FinalPath(), PairRole::kWaiting);
  int failure = Step(CommitStep::kMifNamed, mifRole);
  if (failure == 0) failure = mif_.pending.Name(mifRole);
  if (failure != 0) return WriteFailure(mif_.pending, failure);
  const std::string midRole = RolePath(mid_.pending.FinalPath(), PairRole::kWaiting);
  failure = Step(CommitStep::kMidNamed, midRole);
  if (failure == 0) failure = mid_.pending.Name(midRole);
  if (failure != 0) return WriteFailure(mid_.pending, failure);
  // Committed: from here a kill is rolled forward.
  failure = MoveOntoFinalName(mif_, CommitStep::kMifInPlace);
  if (failure != 0) return WriteFailure(mif_.pending, failure);
  failure = MoveOntoFinalName(mid_, CommitStep::kMidInPlace);
  if (failure == 0) return {};
  newMifStandsAlone_ = true;
  return WriteFailure(mid_.pending, failure);
}

// The .mif's final name taken commits the pair; a .mif that cannot take it
// leaves the pair as it was.
std::string PairCommit::CommitBesideFreeMif() {
  const std::string midRole = RolePath(mid_.pending.FinalPath(), PairRole::kWaitingBesideFreeMif);
  int failure = Step(CommitStep::kMidNamed, midRole);
  if (failure == 0) failure = mid_.pending.Name(midRole);
  if (failure != 0) return WriteFailure(mid_.pending, failure);
  failure = Step(CommitStep::kMifInPlace, mif_.pending.FinalPath());
  if (failure == 0) failure = mif_.pending.TakeFreeFinalName();
  if (failure != 0) return WriteFailure(mif_.pending, failure);
  failure = MoveOntoFinalName(mid_, CommitStep::kMidInPlace);
  if (failure == 0) return {};
  // The pair was never whole here: without the new .mif it is as it was.
  std::error_code ignored;
  std::filesystem::remove(mif_.pending.FinalPath(), ignored);
  return WriteFailure(mid_.pending, failure);
}

// No name is looked at before the lock: a look at a free name takes the
// folder's own lock in the kernel (tmpfs keeps no record of missing names),
// and the threads of a batch all commit into one folder. Nor need it be:
// the write-out of a file that replaces another starts just before it does.
std::string PairCommit::CommitUnderLock() {
  const Standing mif = StandingAt(mif_.pending.FinalPath());
  if (mif == Standing::kNothing) return CommitBesideFreeMif();
  // A folder at a final name fails the commit before anything moves.
  if (mif == Standing::kFolder) return WriteFailure(mif_.pending, EISDIR);
  const Standing mid = StandingAt(mid_.pending.FinalPath());
  if (mid == Standing::kFolder) return WriteFailure(mid_.pending, EISDIR);
  StartWriteOut(mif_);
  if (mid == Standing::kFile) StartWriteOut(mid_);
  return CommitBesideOldMif();
}

std::string PairCommit::Run(KeptFolder* kept, KeptGroup& replaced) {
  replaced = {};
  if (kept) {
    std::string failure =
        kept->Keep({mif_.pending.FinalPath(), mid_.pending.FinalPath()}, replaced);
    if (!failure.empty()) return failure;
  }
  std::string failure = CommitUnderLock();
  if (failure.empty()) return {};
  // A kept old pair returns whole, whatever the failure did.
  if (!replaced.IsEmpty()) {
    std::string puttingBack = kept->PutBack(replaced);
    replaced = {};
    if (puttingBack.empty()) return failure;
    return failure + "; " + puttingBack;
  }
  if (newMifStandsAlone_) {
    failure += "; " + mif_.pending.FinalPath() + " was replaced by the new one all the same";
  }
  return failure;
}

}  // namespace

std::string CommitPair(PendingOutputFile& mif, PendingOutputFile& mid, KeptFolder* kept,
                       KeptGroup& replaced) {
  return PairCommit(mif, mid).Run(kept, replaced);
}

void SetCommitStepHook(CommitStepHook hook) { Hook() = std::move(hook); }

}  // namespace globetile
