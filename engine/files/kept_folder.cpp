#include "engine/files/kept_folder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/files/commit_steps.h"
#include "engine/files/directory_text.h"
#include "engine/files/file_error.h"
#include "engine/files/folder_names.h"
#include "engine/files/pending_output_file.h"
#include "engine/files/temporary_names.h"
#include "engine/files/zero_ended_names.h"

#if GLOBETILE_HAVE_FOLDER_LOCK
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace globetile {

namespace fs = std::filesystem;

namespace {

// Names that no final name takes, since every final name ends in its
// format's extension.
constexpr std::string_view kAbsentListName = "~absent";
constexpr std::string_view kLetGoMark = "~gone";

bool IsWholeFile(const std::string& path) {
  std::error_code ignored;
  return fs::is_regular_file(fs::symlink_status(path, ignored));
}

#if GLOBETILE_HAVE_FOLDER_LOCK

// Copies are named relative to their folder's descriptor, so that wherever
// a final path fits, its copy's fits too.
int ErrorNumberOf(int status) { return status == 0 ? 0 : errno; }

// FAT, for one, refuses hard links with EPERM; FUSE file systems may say
// they have no such call.
bool MeansNoHardLinks(int errorNumber) {
  return errorNumber == EPERM || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS ||
         errorNumber == EMLINK;
}

int KeepOne(const std::string& finalPath, int folder, const std::string& name) {
  const int linking = ErrorNumberOf(linkat(AT_FDCWD, finalPath.c_str(), folder, name.c_str(), 0));
  if (!MeansNoHardLinks(linking)) return linking;
  return ErrorNumberOf(renameat(AT_FDCWD, finalPath.c_str(), folder, name.c_str()));
}

// A copy still linked at its final name (kept, and the commit that was to
// replace it never came) is only removed: a rename between two links of one
// file does nothing.
int PutBackOne(int folder, const std::string& name, const std::string& finalPath) {
  struct stat kept {};
  if (fstatat(folder, name.c_str(), &kept, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? 0 : errno;
  }
  struct stat standing {};
  const bool sameFile = lstat(finalPath.c_str(), &standing) == 0 &&
                        standing.st_dev == kept.st_dev && standing.st_ino == kept.st_ino;
  if (sameFile) return ErrorNumberOf(unlinkat(folder, name.c_str(), 0));
  return ErrorNumberOf(renameat(folder, name.c_str(), AT_FDCWD, finalPath.c_str()));
}

int OpenFolder(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void CloseFolder(int descriptor) { close(descriptor); }

int OpenAbsentList(int folder) {
  return openat(folder, std::string(kAbsentListName).c_str(),
                O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

// One write a group: a kill lands before it or after it.
int Append(int descriptor, const std::string& bytes) {
  const ssize_t written = write(descriptor, bytes.data(), bytes.size());
  if (written == static_cast<ssize_t>(bytes.size())) return 0;
  return written < 0 ? errno : ENOSPC;
}

#else

// Without POSIX calls there is neither a lock to tell a live run's kept
// folder from a dead one's nor a way to name copies relative to it: nothing
// is kept.
int KeepOne(const std::string&, int, const std::string&) { return EOPNOTSUPP; }
int PutBackOne(int, const std::string&, const std::string&) { return 0; }
int OpenFolder(const std::string&) { return -1; }
void CloseFolder(int) {}
int OpenAbsentList(int) { return -1; }
int Append(int, const std::string&) { return EOPNOTSUPP; }

#endif

std::string NameOf(const std::string& finalPath) { return fs::path(finalPath).filename().string(); }

// Removes what stands at `path`; "" or the path and the system's reason.
std::string RemoveNew(const std::string& path) {
  std::error_code failure;
  fs::remove(path, failure);
  return failure ? FileErrorText("Cannot remove", path, failure.value()) : std::string();
}

}  // namespace

KeptFolder::KeptFolder(std::string destinationFolder)
    : destination_(std::move(destinationFolder)) {}

// The list of absent names alone keeps nothing.
KeptFolder::~KeptFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  const std::vector<std::string> names = NamesInFolder(path_, ignored);
  if (names.size() == 1 && names.front() == kAbsentListName) {
    fs::remove(FileInFolder(path_, kAbsentListName), ignored);
  }
  fs::remove(path_, ignored);
  if (absentList_ >= 0) CloseFolder(absentList_);
  if (descriptor_ >= 0) CloseFolder(descriptor_);
}

// Made under the destination's lock, which a settling run holds too, and
// locked before it is let go: no other run takes it for a dead run's.
std::string KeptFolder::Open() {
  if (!path_.empty()) return {};
  int errorNumber = 0;
  path_ = CreateUnderFreshName(
      FileInFolder(destination_, kNameOfFinalLength),
      [](const std::string& path) {
        std::error_code failure;
        if (fs::create_directory(path, failure)) return 0;
        return failure ? failure.value() : EEXIST;
      },
      errorNumber);
  if (path_.empty()) {
    return FileErrorText("Cannot create a folder in", WithoutTrailingSeparator(destination_),
                         errorNumber);
  }
  descriptor_ = OpenFolder(path_);
#if GLOBETILE_HAVE_FOLDER_LOCK
  if (descriptor_ >= 0) flock(descriptor_, LOCK_EX);
#endif
  return {};
}

std::string KeptFolder::Keep(const std::vector<std::string>& finalPaths, std::size_t wholeCount,
                             KeptGroup& kept) {
  kept = {};
  for (std::size_t index = 0; index < wholeCount; ++index) {
    if (!IsWholeFile(finalPaths[index])) return {};
  }
  const std::lock_guard guard(mutex_);
  if (std::string failure = Open(); !failure.empty()) return failure;
  if (descriptor_ < 0) return {};
  std::vector<std::string> absent;
  for (std::size_t index = 0; index < finalPaths.size(); ++index) {
    const std::string& finalPath = finalPaths[index];
    if (index >= wholeCount && !FinalNameTaken(finalPath)) {
      absent.push_back(finalPath);
      continue;
    }
    if (const int errorNumber = KeepOne(finalPath, descriptor_, NameOf(finalPath));
        errorNumber != 0) {
      PutBack(kept);
      kept = {};
      return FileErrorText("Cannot keep a copy of", finalPath, errorNumber);
    }
    kept.finalPaths.push_back(finalPath);
  }
  if (std::string failure = ListAbsent(absent); !failure.empty()) {
    PutBack(kept);
    kept = {};
    return failure;
  }
  kept.absentPaths = std::move(absent);
  return {};
}

std::string KeptFolder::ListAbsent(const std::vector<std::string>& absentPaths) {
  if (absentPaths.empty()) return {};
  std::vector<std::string> names;
  for (const std::string& path : absentPaths) names.push_back(NameOf(path));
  if (absentList_ < 0) absentList_ = OpenAbsentList(descriptor_);
  const int errorNumber = absentList_ < 0 ? errno : Append(absentList_, ZeroEndedNames(names));
  if (errorNumber == 0) return {};
  return FileErrorText("Cannot write", FileInFolder(path_, kAbsentListName), errorNumber);
}

std::string KeptFolder::PutBack(const KeptGroup& kept) {
  for (const std::string& finalPath : kept.finalPaths) {
    if (const int errorNumber = PutBackOne(descriptor_, NameOf(finalPath), finalPath);
        errorNumber != 0) {
      return FileErrorText("Cannot put back", finalPath, errorNumber);
    }
  }
  for (const std::string& absentPath : kept.absentPaths) {
    if (std::string failure = RemoveNew(absentPath); !failure.empty()) return failure;
  }
  return {};
}

// Where the folder cannot be renamed, its files go one at a time.
void KeptFolder::LetGoAll() {
  const std::lock_guard guard(mutex_);
  if (path_.empty()) return;
  const std::string letGo = path_ + std::string(kLetGoMark);
  std::error_code failure(CommitStepFailure(CommitStep::kKeptLetGo, letGo),
                          std::generic_category());
  if (!failure) fs::rename(path_, letGo, failure);
  const std::string& gone = failure ? path_ : letGo;
  if (CommitStepFailure(CommitStep::kKeptFilesGone, gone) == 0) fs::remove_all(gone, failure);
  if (absentList_ >= 0) CloseFolder(absentList_);
  if (descriptor_ >= 0) CloseFolder(descriptor_);
  path_.clear();
  absentList_ = -1;
  descriptor_ = -1;
}

std::string PutBackAll(const std::string& destination, const std::string& keptFolder,
                       int descriptor) {
  std::error_code failure;
  for (const std::string& name : NamesInFolder(keptFolder, failure)) {
    if (name == kAbsentListName) continue;
    const std::string finalPath = FileInFolder(destination, name);
    if (const int errorNumber = PutBackOne(descriptor, name, finalPath); errorNumber != 0) {
      return FileErrorText("Cannot put back", finalPath, errorNumber);
    }
  }
  if (failure) return FileErrorText("Cannot read", keptFolder, failure.value());
  for (const std::string& name : ReadZeroEndedNames(FileInFolder(keptFolder, kAbsentListName))) {
    if (std::string removing = RemoveNew(FileInFolder(destination, name)); !removing.empty()) {
      return removing;
    }
  }
  fs::remove(FileInFolder(keptFolder, kAbsentListName), failure);
  fs::remove(keptFolder, failure);
  if (failure) return FileErrorText("Cannot remove", keptFolder, failure.value());
  return {};
}

bool IsLetGoName(std::string_view fileName) { return IsMarkedTemporaryName(fileName, kLetGoMark); }

}  // namespace globetile
