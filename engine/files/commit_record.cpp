#include "engine/files/commit_record.h"

#include <cerrno>
#include <utility>

#include "engine/files/directory_text.h"
#include "engine/files/file_error.h"
#include "engine/files/temporary_names.h"
#include "engine/files/zero_ended_names.h"

#if GLOBETILE_HAVE_FOLDER_LOCK
#include <fcntl.h>
#include <unistd.h>
#endif

namespace globetile {

namespace {

// After the random letters, so that no temporary file's name takes this form.
constexpr std::string_view kRecordMark = "~commits";

}  // namespace

bool IsCommitRecordName(std::string_view fileName) {
  return IsMarkedTemporaryName(fileName, kRecordMark);
}

#if GLOBETILE_HAVE_FOLDER_LOCK

std::string CommitRecord::Open() {
  if (descriptor_ >= 0) return {};
  int errorNumber = 0;
  const std::string path = CreateUnderFreshName(
      FileInFolder(folder_, kNameOfFinalLength),
      [&](const std::string& candidate) {
        descriptor_ = open((candidate + std::string(kRecordMark)).c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return descriptor_ < 0 ? errno : 0;
      },
      errorNumber);
  if (path.empty()) {
    return FileErrorText("Cannot create a file in", WithoutTrailingSeparator(folder_), errorNumber);
  }
  path_ = path + std::string(kRecordMark);
  return {};
}

// One write a commit: a kill lands before it or after it. A write cut short
// is taken back, so that the next commit's names follow whole entries.
std::string CommitRecord::Add(const std::vector<std::string>& finalNames) {
  std::string entry = ZeroEndedNames(finalNames);
  entry += ZeroEndedNames({""});  // an empty name ends the commit
  const std::lock_guard guard(mutex_);
  if (std::string failure = Open(); !failure.empty()) return failure;
  const ssize_t written =
      pwrite(descriptor_, entry.data(), entry.size(), static_cast<off_t>(size_));
  if (written == static_cast<ssize_t>(entry.size())) {
    size_ += entry.size();
    return {};
  }
  const int errorNumber = written < 0 ? errno : ENOSPC;
  if (written > 0 && ftruncate(descriptor_, static_cast<off_t>(size_)) != 0) Clear();
  return FileErrorText("Cannot write", path_, errorNumber);
}

void CommitRecord::Clear() {
  if (descriptor_ < 0) return;
  unlink(path_.c_str());
  close(descriptor_);
  descriptor_ = -1;
  size_ = 0;
}

#else

// Without POSIX calls there is no lock, and no run settles what a kill left.
std::string CommitRecord::Open() { return {}; }
std::string CommitRecord::Add(const std::vector<std::string>&) { return {}; }
void CommitRecord::Clear() {}

#endif

std::vector<std::vector<std::string>> ReadCommitRecord(const std::string& path) {
  std::vector<std::vector<std::string>> commits;
  std::vector<std::string> names;
  for (std::string& name : ReadZeroEndedNames(path)) {
    if (!name.empty()) {
      names.push_back(std::move(name));
    } else {
      commits.push_back(std::move(names));
      names.clear();
    }
  }
  return commits;
}

}  // namespace globetile
