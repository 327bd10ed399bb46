#include "engine/files/kept_folder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/files/directory_text.h"
#include "engine/files/file_error.h"
#include "engine/files/folder_names.h"
#include "engine/files/temporary_names.h"

#if GLOBETILE_HAVE_FOLDER_LOCK
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace globetile {

namespace fs = std::filesystem;

namespace {

// A name as long as the final names, for the kept folder's random one.
constexpr std::string_view kNameOfFinalLength = "E000N00a.mif";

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

void LetGoOne(int folder, const std::string& name) { unlinkat(folder, name.c_str(), 0); }

int OpenFolder(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void CloseFolder(int descriptor) { close(descriptor); }

#else

// Without POSIX calls there is neither a lock to tell a live run's kept
// folder from a dead one's nor a way to name copies relative to it: nothing
// is kept.
int KeepOne(const std::string&, int, const std::string&) { return EOPNOTSUPP; }
int PutBackOne(int, const std::string&, const std::string&) { return 0; }
void LetGoOne(int, const std::string&) {}
int OpenFolder(const std::string&) { return -1; }
void CloseFolder(int) {}

#endif

std::string NameOf(const std::string& finalPath) { return fs::path(finalPath).filename().string(); }

}  // namespace

KeptFolder::KeptFolder(std::string destinationFolder)
    : destination_(std::move(destinationFolder)) {}

KeptFolder::~KeptFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  fs::remove(path_, ignored);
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

std::string KeptFolder::Keep(const std::vector<std::string>& finalPaths, KeptGroup& kept) {
  kept = {};
  for (const std::string& finalPath : finalPaths) {
    if (!IsWholeFile(finalPath)) return {};
  }
  const std::lock_guard guard(mutex_);
  if (std::string failure = Open(); !failure.empty()) return failure;
  if (descriptor_ < 0) return {};
  for (const std::string& finalPath : finalPaths) {
    if (const int errorNumber = KeepOne(finalPath, descriptor_, NameOf(finalPath));
        errorNumber != 0) {
      PutBack(kept);
      kept = {};
      return FileErrorText("Cannot keep a copy of", finalPath, errorNumber);
    }
    kept.finalPaths.push_back(finalPath);
  }
  return {};
}

std::string KeptFolder::PutBack(const KeptGroup& kept) {
  for (const std::string& finalPath : kept.finalPaths) {
    if (const int errorNumber = PutBackOne(descriptor_, NameOf(finalPath), finalPath);
        errorNumber != 0) {
      return FileErrorText("Cannot put back", finalPath, errorNumber);
    }
  }
  return {};
}

void KeptFolder::LetGo(const KeptGroup& kept) {
  for (const std::string& finalPath : kept.finalPaths) LetGoOne(descriptor_, NameOf(finalPath));
}

std::string PutBackAll(const std::string& destination, const std::string& keptFolder,
                       int descriptor) {
  std::error_code failure;
  for (const std::string& name : NamesInFolder(keptFolder, failure)) {
    const std::string finalPath = FileInFolder(destination, name);
    if (const int errorNumber = PutBackOne(descriptor, name, finalPath); errorNumber != 0) {
      return FileErrorText("Cannot put back", finalPath, errorNumber);
    }
  }
  if (failure) return FileErrorText("Cannot read", keptFolder, failure.value());
  fs::remove(keptFolder, failure);
  if (failure) return FileErrorText("Cannot remove", keptFolder, failure.value());
  return {};
}

}  // namespace globetile
