#include "engine/files/input_file.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/files/file_error.h"

#if GLOBETILE_HAVE_NONBLOCKING_OPEN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#endif

namespace globetile {

namespace {

InputOpenHook& Hook() {
  static InputOpenHook hook;
  return hook;
}

}  // namespace

#if GLOBETILE_HAVE_NONBLOCKING_OPEN

namespace {

std::string SystemReason() { return std::generic_category().message(errno); }

// Why the file open on `descriptor` is no input, or "" when it is one; then
// its reads wait for data again, as reads of a file do, and `size` is its
// size.
std::string ReasonToRefuse(int descriptor, std::uintmax_t& size) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return SystemReason();
  if (!S_ISREG(status.st_mode)) return "Not a regular file";
  size = static_cast<std::uintmax_t>(status.st_size);
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) return SystemReason();
  return {};
}

InputFile Open(const std::string& path, const std::string& shownPath, std::string_view what,
               std::string& error) {
  // O_NONBLOCK: a FIFO opens at once, without a writer, to be refused below.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    error = FileErrorText(what, shownPath, errno);
    return {};
  }
  std::uintmax_t size = 0;
  std::string reason = ReasonToRefuse(descriptor, size);
  if (reason.empty()) {
    if (FilePointer file{fdopen(descriptor, "rb")}) return {std::move(file), size};
    reason = SystemReason();
  }
  close(descriptor);
  error = FileErrorText(what, shownPath, reason);
  return {};
}

}  // namespace

#else

namespace {

// Without POSIX calls, the plain open of the C library, and the size of
// what the path names.
InputFile Open(const std::string& path, const std::string& shownPath, std::string_view what,
               std::string& error) {
  errno = 0;
  FilePointer file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = FileErrorText(what, shownPath, errno);
    return {};
  }
  std::error_code failure;
  const std::uintmax_t size = std::filesystem::file_size(path, failure);
  if (failure) {
    error = FileErrorText(what, shownPath, failure.value());
    return {};
  }
  return {std::move(file), size};
}

}  // namespace

#endif

InputFile OpenInputFile(const std::string& path, std::string_view what, std::string& error) {
  return OpenInputFile(path, path, what, error);
}

InputFile OpenInputFile(const std::string& path, const std::string& shownPath,
                        std::string_view what, std::string& error) {
  if (const int injected = Hook() ? Hook()(path) : 0; injected != 0) {
    error = FileErrorText(what, shownPath, injected);
    return {};
  }
  return Open(path, shownPath, what, error);
}

void SetInputOpenHook(InputOpenHook hook) { Hook() = std::move(hook); }

}  // namespace globetile
