#include "engine/files/pair_commit.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/files/directory_text.h"
#include "engine/files/file_error.h"
#include "engine/files/folder_lock.h"
#include "engine/files/pair_role_names.h"

namespace globetile {

namespace {

int Step(CommitStep step, const std::string& path) { return CommitStepFailure(step, path); }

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

// A pair's .mif leads and its .mid commits; a group of one main file has
// that file in both roles (`mid` null).
class PairCommit {
 public:
  PairCommit(PendingOutputFile& mif, PendingOutputFile* mid,
             const std::vector<PendingOutputFile*>& beside)
      : mif_{mif, CommitStep::kMifNamed, CommitStep::kMifInPlace} {
    if (mid) mid_.emplace(OneFile{*mid, CommitStep::kMidNamed, CommitStep::kMidInPlace});
    for (PendingOutputFile* file : beside) {
      beside_.push_back({*file, CommitStep::kBesideNamed, CommitStep::kBesideInPlace});
    }
  }

  std::string Run(KeptFolder* kept, KeptGroup& replaced);

 private:
  struct OneFile {
    PendingOutputFile& pending;
    CommitStep named;
    CommitStep inPlace;
    bool writeOutStarted = false;
  };

  std::vector<OneFile*> InOrder();
  std::vector<std::string> FinalPaths() const;
  std::string Record() const;
  std::string CommitUnderLock();
  static void StartWriteOut(OneFile& file);
  static int MoveOntoFinalName(OneFile& file);
  static std::string Name(OneFile& file, PairRole role);
  std::string Place(OneFile& file);
  std::string CommitBesideOldMif();
  std::string CommitBesideFreeMif();

  // The file whose role name commits the group.
  OneFile& Committing() { return mid_ ? *mid_ : mif_; }

  OneFile mif_;
  std::optional<OneFile> mid_;
  std::vector<OneFile> beside_;
  std::vector<std::string> placed_;  // final names taken before a later file failed
};

// The order of the steps: the .mif, the files beside, the .mid, whose role
// name commits the group and which takes its final name last; a main file
// alone comes last, after the files beside it.
std::vector<PairCommit::OneFile*> PairCommit::InOrder() {
  std::vector<OneFile*> files;
  if (mid_) files.push_back(&mif_);
  for (OneFile& file : beside_) files.push_back(&file);
  files.push_back(&Committing());
  return files;
}

// The pair first, as a kept group takes them.
std::vector<std::string> PairCommit::FinalPaths() const {
  std::vector<std::string> paths{mif_.pending.FinalPath()};
  if (mid_) paths.push_back(mid_->pending.FinalPath());
  for (const OneFile& file : beside_) paths.push_back(file.pending.FinalPath());
  return paths;
}

std::string PairCommit::Record() const {
  const std::string& mif = mif_.pending.FinalPath();
  const std::filesystem::path mifName = std::filesystem::path(mif).filename();
  if (beside_.empty() && mid_ && RoleNamesReadBack(mifName.string())) return {};
  std::vector<std::string> names;
  for (const std::string& path : FinalPaths()) {
    names.push_back(std::filesystem::path(path).filename().string());
  }
  // The record names the committing file second: a main file alone twice.
  if (!mid_) names.insert(names.begin() + 1, names.front());
  return RecordCommit(FolderOf(mif), names);
}

void PairCommit::StartWriteOut(OneFile& file) {
  if (Step(CommitStep::kWriteOutStarted, file.pending.FinalPath()) == 0) {
    file.pending.StartWriteOut();
  }
  file.writeOutStarted = true;
}

// A final name not known to be taken is taken only while free; where it is
// taken, the write-out starts first (of a file that is still open).
int PairCommit::MoveOntoFinalName(OneFile& file) {
  if (!file.writeOutStarted) {
    if (const int failure = Step(file.inPlace, file.pending.FinalPath()); failure != 0) {
      return failure;
    }
    const int taking = file.pending.TakeFreeFinalName();
    if (taking != EEXIST) return taking;
    StartWriteOut(file);
  }
  if (const int failure = Step(file.inPlace, file.pending.FinalPath()); failure != 0) {
    return failure;
  }
  return file.pending.MoveOntoFinalName();
}

std::string PairCommit::Name(OneFile& file, PairRole role) {
  const std::string rolePath = RolePath(file.pending.FinalPath(), role);
  int failure = Step(file.named, rolePath);
  if (failure == 0) failure = file.pending.Name(rolePath);
  return failure == 0 ? std::string() : WriteFailure(file.pending, failure);
}

std::string PairCommit::Place(OneFile& file) {
  if (const int failure = MoveOntoFinalName(file); failure != 0) {
    return WriteFailure(file.pending, failure);
  }
  placed_.push_back(file.pending.FinalPath());
  return {};
}

std::string PairCommit::CommitBesideOldMif() {
  const std::vector<OneFile*> files = InOrder();
  for (OneFile* file : files) {
    if (std::string failure = Name(*file, PairRole::kWaiting); !failure.empty()) return failure;
  }
  // Committed: from here a kill is rolled forward.
  for (OneFile* file : files) {
    if (std::string failure = Place(*file); !failure.empty()) return failure;
  }
  return {};
}

// The .mif's final name taken commits the group; a .mif that cannot take it
// leaves the group as it was.
std::string PairCommit::CommitBesideFreeMif() {
  std::vector<OneFile*> others;
  if (mid_) others.push_back(&*mid_);
  for (OneFile& file : beside_) others.push_back(&file);
  for (OneFile* file : others) {
    if (std::string failure = Name(*file, PairRole::kWaitingBesideFreeMif); !failure.empty()) {
      return failure;
    }
  }
  int failure = Step(CommitStep::kMifInPlace, mif_.pending.FinalPath());
  if (failure == 0) failure = mif_.pending.TakeFreeFinalName();
  if (failure != 0) return WriteFailure(mif_.pending, failure);
  // The pair was never whole here: without the new .mif it is as it was,
  // also when memory runs out on the way (the removal allocates nothing).
  const auto takeMifBack = [this] {
    std::remove(mif_.pending.FinalPath().c_str());
    placed_.clear();
  };
  std::string failing;
  try {
    placed_.push_back(mif_.pending.FinalPath());
    failing = mid_ ? Place(*mid_) : std::string();
  } catch (...) {
    takeMifBack();
    throw;
  }
  if (!failing.empty()) {
    takeMifBack();
    return failing;
  }
  for (OneFile& file : beside_) {
    if (failing = Place(file); !failing.empty()) return failing;
  }
  return {};
}

// No name is looked at before the lock: a look at a free name takes the
// folder's own lock in the kernel (tmpfs keeps no record of missing names),
// and the threads of a batch all commit into one folder. Nor need it be:
// the write-out of a file that replaces another starts just before it does.
std::string PairCommit::CommitUnderLock() {
  const Standing mif = StandingAt(mif_.pending.FinalPath());
  if (mif == Standing::kFolder) return WriteFailure(mif_.pending, EISDIR);
  std::vector<std::pair<OneFile*, Standing>> others;
  for (OneFile* file : InOrder()) {
    if (file == &mif_) continue;
    const Standing standing = StandingAt(file->pending.FinalPath());
    // A folder at a final name fails the commit before anything moves.
    if (standing == Standing::kFolder) return WriteFailure(file->pending, EISDIR);
    others.emplace_back(file, standing);
  }
  if (mif == Standing::kNothing) return CommitBesideFreeMif();
  StartWriteOut(mif_);
  for (const auto& [file, standing] : others) {
    if (standing == Standing::kFile) StartWriteOut(*file);
  }
  return CommitBesideOldMif();
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& paths) {
  std::string text;
  for (std::size_t index = 0; index < paths.size(); ++index) {
    if (index > 0) text += index + 1 == paths.size() ? " and " : ", ";
    text += paths[index];
  }
  return text;
}

std::string PairCommit::Run(KeptFolder* kept, KeptGroup& replaced) {
  replaced = {};
  if (kept) {
    // Kept only whole: the pair's two files, or the main file.
    std::string failure = kept->Keep(FinalPaths(), mid_ ? 2 : 1, replaced);
    if (!failure.empty()) return failure;
  }
  std::string failure = Record();
  if (failure.empty()) failure = CommitUnderLock();
  if (failure.empty()) return {};
  // A kept old group returns whole, whatever the failure did.
  if (!replaced.IsEmpty()) {
    std::string puttingBack = kept->PutBack(replaced);
    replaced = {};
    if (puttingBack.empty()) return failure;
    return failure + "; " + puttingBack;
  }
  if (placed_.size() == 1) {
    failure += "; " + placed_.front() + " was replaced by the new one all the same";
  } else if (!placed_.empty()) {
    failure += "; " + Listed(placed_) + " were replaced by the new ones all the same";
  }
  return failure;
}

}  // namespace

std::string CommitPair(PendingOutputFile& mif, PendingOutputFile& mid,
                       const std::vector<PendingOutputFile*>& beside, KeptFolder* kept,
                       KeptGroup& replaced) {
  return PairCommit(mif, &mid, beside).Run(kept, replaced);
}

std::string CommitGroup(PendingOutputFile& main, const std::vector<PendingOutputFile*>& beside,
                        KeptFolder* kept, KeptGroup& replaced) {
  return PairCommit(main, nullptr, beside).Run(kept, replaced);
}

}  // namespace globetile
