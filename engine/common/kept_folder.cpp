#include "engine/common/kept_folder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/common/directory_text.h"
#include "engine/common/file_error.h"
#include "engine/common/temporary_names.h"

#if GLOBETILE_HAVE_FOLDER_LOCK
#include <fcntl.h>
#include <sys/file.h>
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

// FAT, for one, refuses hard links with EPERM; FUSE file systems may say
// they have no such call.
bool MeansNoHardLinks(int errorNumber) {
  return errorNumber == EPERM || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS ||
         errorNumber == EMLINK;
}

int KeepOne(const std::string& finalPath, const std::string& keptPath) {
  std::error_code failure;
  fs::create_hard_link(finalPath, keptPath, failure);
  if (!failure || !MeansNoHardLinks(failure.value())) return failure.value();
  fs::rename(finalPath, keptPath, failure);
  return failure.value();
}

// A copy still linked at its final name (kept, and the commit that was to
// replace it never came) is only removed: a rename between two links of one
// file does nothing.
int PutBackOne(const std::string& keptPath, const std::string& finalPath) {
  std::error_code failure;
  if (!fs::exists(fs::symlink_status(keptPath, failure))) return 0;
  if (IsWholeFile(finalPath) && fs::equivalent(keptPath, finalPath, failure)) {
    fs::remove(keptPath, failure);
  } else {
    fs::rename(keptPath, finalPath, failure);
  }
  return failure.value();
}

}  // namespace

KeptFolder::KeptFolder(std::string destinationFolder)
    : destination_(std::move(destinationFolder)) {}

KeptFolder::~KeptFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  fs::remove(path_, ignored);
#if GLOBETILE_HAVE_FOLDER_LOCK
  if (descriptor_ >= 0) close(descriptor_);
#endif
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
#if GLOBETILE_HAVE_FOLDER_LOCK
  descriptor_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ >= 0) flock(descriptor_, LOCK_EX);
#endif
  return {};
}

std::string KeptFolder::KeptPath(const std::string& finalPath) const {
  return PathInDirectory(path_, fs::path(finalPath).filename().string());
}

std::string KeptFolder::Keep(const std::vector<std::string>& finalPaths, KeptGroup& kept) {
  kept = {};
  for (const std::string& finalPath : finalPaths) {
    if (!IsWholeFile(finalPath)) return {};
  }
  const std::lock_guard guard(mutex_);
  if (std::string failure = Open(); !failure.empty()) return failure;
  for (const std::string& finalPath : finalPaths) {
    if (const int errorNumber = KeepOne(finalPath, KeptPath(finalPath)); errorNumber != 0) {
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
    if (const int errorNumber = PutBackOne(KeptPath(finalPath), finalPath); errorNumber != 0) {
      return FileErrorText("Cannot put back", finalPath, errorNumber);
    }
  }
  return {};
}

void KeptFolder::LetGo(const KeptGroup& kept) {
  std::error_code ignored;
  for (const std::string& finalPath : kept.finalPaths) fs::remove(KeptPath(finalPath), ignored);
}

std::string PutBackAll(const std::string& destination, const std::string& keptFolder) {
  std::error_code failure;
  for (const fs::directory_entry& entry : fs::directory_iterator(keptFolder, failure)) {
    const std::string name = entry.path().filename().string();
    const std::string finalPath = FileInFolder(destination, name);
    if (const int errorNumber = PutBackOne(entry.path().string(), finalPath); errorNumber != 0) {
      return FileErrorText("Cannot put back", finalPath, errorNumber);
    }
  }
  if (failure) return FileErrorText("Cannot read", keptFolder, failure.value());
  fs::remove(keptFolder, failure);
  if (failure) return FileErrorText("Cannot remove", keptFolder, failure.value());
  return {};
}

}  // namespace globetile
