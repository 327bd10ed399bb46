#include "engine/files/output_file.h"

#include <cerrno>
#include <mutex>
#include <utility>

#if GLOBETILE_HAVE_DESCRIPTOR_OUTPUT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if GLOBETILE_HAVE_FOLDER_LOCK
#include <sys/file.h>
#endif

#if GLOBETILE_HAVE_LINUX_FILE_CALLS
#include <stdio.h>

#include <atomic>
#include <climits>
#include <filesystem>
#endif

namespace globetile {

namespace {

int ErrorNumberOr(int fallback) { return errno != 0 ? errno : fallback; }

ReserveHook& Hook() {
  static ReserveHook hook;
  return hook;
}

}  // namespace

void SetReserveHook(ReserveHook hook) { Hook() = std::move(hook); }

OutputFile::~OutputFile() { Close(); }

#if GLOBETILE_HAVE_DESCRIPTOR_OUTPUT

int OutputFile::CreateNew(const std::string& path) {
  // Mode 0666 less the umask, as fopen creates files.
  descriptor_ = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return descriptor_ >= 0 ? 0 : ErrorNumberOr(EIO);
}

int OutputFile::Write(std::span<const char> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A file that takes no byte at all would never be done.
    if (written <= 0) return written < 0 ? ErrorNumberOr(EIO) : EIO;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

namespace {

int WriteAllAt(int descriptor, std::span<const char> bytes, std::uint64_t offset) {
  while (!bytes.empty()) {
    const ssize_t written =
        pwrite(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? ErrorNumberOr(EIO) : EIO;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
    offset += static_cast<std::uint64_t>(written);
  }
  return 0;
}

}  // namespace

int OutputFile::WriteAt(std::span<const char> bytes, std::uint64_t offset) {
  return WriteAllAt(descriptor_, bytes, offset);
}

int OutputFile::Close() {
  if (directDescriptor_ >= 0) close(directDescriptor_);
  directDescriptor_ = -1;
  if (descriptor_ < 0) return 0;
  // Linux closes the descriptor even when close fails, so it is never retried.
  const int status = close(descriptor_);
  descriptor_ = -1;
  return status == 0 ? 0 : ErrorNumberOr(EIO);
}

int OutputFile::LockNamed() const {
#if GLOBETILE_HAVE_FOLDER_LOCK
  int status = 0;
  do {
    status = flock(descriptor_, LOCK_EX);
  } while (status != 0 && errno == EINTR);
  // A file system without locks (NFS may refuse them) goes on unlocked, as
  // its folder's lock does.
  if (status != 0) return 0;
  // The name may have gone between the create and the lock.
  struct stat file {};
  if (fstat(descriptor_, &file) == 0 && file.st_nlink == 0) return ENOENT;
#endif
  return 0;
}

#else

// Without POSIX calls, the C library's files: "x" creates exclusively.
int OutputFile::CreateNew(const std::string& path) {
  errno = 0;
  file_.reset(std::fopen(path.c_str(), "wbx"));
  if (!file_) return ErrorNumberOr(EIO);
  // The OutputBuffer in front serves; a second buffer would only copy.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  return 0;
}

int OutputFile::Write(std::span<const char> bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size()) return 0;
  return ErrorNumberOr(EIO);
}

// A C file has one position: the writers of one file take turns.
int OutputFile::WriteAt(std::span<const char> bytes, std::uint64_t offset) {
  static std::mutex positionInUse;
  const std::lock_guard guard(positionInUse);
  errno = 0;
  if (std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) != 0) return ErrorNumberOr(EIO);
  return Write(bytes);
}

int OutputFile::Close() {
  if (!file_) return 0;
  errno = 0;
  return std::fclose(file_.release()) == 0 ? 0 : ErrorNumberOr(EIO);
}

int OutputFile::LockNamed() const { return 0; }

#endif

#if GLOBETILE_HAVE_LINUX_FILE_CALLS

// Only the write-out is asked for: the commit does not wait for the disk.
void OutputFile::StartWriteOut() const {
  if (descriptor_ >= 0) sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

namespace {

// fallocate(2), or the hook in its place: 0 or the error number.
int Allocate(int descriptor, off_t offset, off_t length) {
  if (Hook()) return Hook()(descriptor, offset, length);
  while (fallocate(descriptor, 0, offset, length) != 0) {
    if (errno != EINTR) return errno == ENOSYS ? EOPNOTSUPP : ErrorNumberOr(EIO);
  }
  return 0;
}

}  // namespace

// The room comes as unwritten extents, no bytes written; a file system
// without them says so and nothing is reserved. A reservation that fails
// for want of room keeps the blocks it took (ext4, xfs), which the bytes
// themselves then lack on a disk that would hold them: the file is cut back
// to the size it had, which gives them back.
int OutputFile::Reserve(std::uint64_t end) {
  struct stat status {};
  if (descriptor_ < 0) return EOPNOTSUPP;
  if (fstat(descriptor_, &status) != 0) return ErrorNumberOr(EIO);
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (end <= size) return 0;
  const int errorNumber =
      Allocate(descriptor_, static_cast<off_t>(size), static_cast<off_t>(end - size));
  if (errorNumber != 0 && errorNumber != EOPNOTSUPP) SetSize(size);
  return errorNumber;
}

namespace {

// Where the file system writes directly, and at the alignment of whole
// blocks: tmpfs takes O_DIRECT but puts the bytes in its pages all the
// same, and an older kernel does not tell.
bool WritesDirectlyInBlocks(int descriptor) {
  struct statx status {};
  if (statx(descriptor, "", AT_EMPTY_PATH, STATX_DIOALIGN, &status) != 0) return false;
  const auto fits = [](std::uint32_t alignment) {
    return alignment > 0 && OutputFile::kDirectBlock % alignment == 0;
  };
  return (status.stx_mask & STATX_DIOALIGN) != 0 && fits(status.stx_dio_offset_align) &&
         fits(status.stx_dio_mem_align);
}

}  // namespace

// Through /proc, which opens the file itself, named or not, anew.
bool OutputFile::OpenDirectWrites() {
  if (descriptor_ < 0 || directDescriptor_ >= 0) return directDescriptor_ >= 0;
  if (!WritesDirectlyInBlocks(descriptor_)) return false;
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
  directDescriptor_ = open(self.c_str(), O_WRONLY | O_DIRECT | O_CLOEXEC);
  return directDescriptor_ >= 0;
}

int OutputFile::WriteDirectAt(std::span<const char> blocks, std::uint64_t offset) {
  return WriteAllAt(directDescriptor_, blocks, offset);
}

int OutputFile::SetSize(std::uint64_t size) {
  while (ftruncate(descriptor_, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return ErrorNumberOr(EIO);
  }
  return 0;
}

namespace {

// linkat names an open file through /proc without privileges; where /proc
// is not mounted, the named temporary files serve.
bool CanLinkOpenFiles() {
  static const bool procMounted = access("/proc/self/fd", X_OK) == 0;
  return procMounted;
}

// The kernel refuses paths of PATH_MAX bytes or more, and longer names than
// NAME_MAX, only when the file is linked; this finds them before any work.
bool IsTooLongForTheSystem(const std::string& path) {
  return path.size() >= PATH_MAX ||
         std::filesystem::path(path).filename().native().size() > NAME_MAX;
}

}  // namespace

int OutputFile::CreateUnnamed(const std::string& finalPath) {
  if (!CanLinkOpenFiles()) return EOPNOTSUPP;
  if (IsTooLongForTheSystem(finalPath)) return ENAMETOOLONG;
  const std::string folder = std::filesystem::path(finalPath).parent_path().string();
  descriptor_ = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  return descriptor_ >= 0 ? 0 : ErrorNumberOr(EIO);
}

// Through the descriptor where the kernel allows that (Linux 6.10 on for
// the file's own opener; before, only with CAP_DAC_READ_SEARCH), which
// spares the look-up of the file's name under /proc, half the link's cost;
// through that name elsewhere.
int OutputFile::Link(const std::string& path) const {
  static std::atomic<bool> descriptorLinksRefused{false};
  if (!descriptorLinksRefused.load(std::memory_order_relaxed)) {
    const int errorNumber = LinkThroughDescriptor(path);
    // ENOENT is also what a missing folder gives: only a link through /proc
    // that works shows the refusal.
    if (errorNumber != ENOENT && errorNumber != EPERM) return errorNumber;
  }
  const int errorNumber = LinkThroughProc(path);
  if (errorNumber == 0) descriptorLinksRefused.store(true, std::memory_order_relaxed);
  return errorNumber;
}

int OutputFile::LinkThroughDescriptor(const std::string& path) const {
  const int status = linkat(descriptor_, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
  return status == 0 ? 0 : ErrorNumberOr(EIO);
}

int OutputFile::LinkThroughProc(const std::string& path) const {
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
  const int status = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
  return status == 0 ? 0 : ErrorNumberOr(EIO);
}

bool UnnamedFilesBuilt() { return true; }

int RenameUnlessTaken(const std::string& from, const std::string& to) {
  const int status = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  return status == 0 ? 0 : ErrorNumberOr(EIO);
}

#else

void OutputFile::StartWriteOut() const {}

int OutputFile::Reserve(std::uint64_t) { return EOPNOTSUPP; }

int OutputFile::SetSize(std::uint64_t) { return EOPNOTSUPP; }

bool OutputFile::OpenDirectWrites() { return false; }

int OutputFile::WriteDirectAt(std::span<const char>, std::uint64_t) { return EOPNOTSUPP; }

int OutputFile::CreateUnnamed(const std::string&) { return EOPNOTSUPP; }

int OutputFile::Link(const std::string&) const { return EOPNOTSUPP; }

int OutputFile::LinkThroughDescriptor(const std::string&) const { return EOPNOTSUPP; }

int OutputFile::LinkThroughProc(const std::string&) const { return EOPNOTSUPP; }

bool UnnamedFilesBuilt() { return false; }

int RenameUnlessTaken(const std::string&, const std::string&) { return EOPNOTSUPP; }

#endif

// Kernels before O_TMPFILE take it for O_DIRECTORY and refuse to write a
// folder (EISDIR); file systems without a call say EOPNOTSUPP, some EINVAL.
bool MeansNotSupported(int errorNumber) {
  return errorNumber == EOPNOTSUPP || errorNumber == EISDIR || errorNumber == EINVAL;
}

}  // namespace globetile
