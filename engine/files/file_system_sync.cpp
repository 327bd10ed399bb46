#include "engine/files/file_system_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "engine/files/file_error.h"

namespace globetile {

FileSystemSync::FileSystemSync(std::string folder) : folder_(std::move(folder)) {
  descriptor_ = open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ < 0) openError_ = errno;
}

FileSystemSync::~FileSystemSync() {
  if (descriptor_ >= 0) close(descriptor_);
}

std::string FileSystemSync::Sync() {
  int error = openError_;
#if GLOBETILE_HAVE_SYNCFS
  if (error == 0 && syncfs(descriptor_) != 0) error = errno;
#else
  // Without syncfs the whole system is synced, which reports no error; the
  // folder's own fsync then reports at least those of the folder.
  if (error == 0) {
    sync();
    if (fsync(descriptor_) != 0) error = errno;
  }
#endif
  return error == 0 ? std::string()
                    : FileErrorText("Cannot sync the file system of", folder_, error);
}

}  // namespace globetile
