#include "cli/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace globetile::cli {

void EnsureStandardDescriptorsOpen() {
  // Going upwards keeps all lower descriptors occupied when a closed one is reached.
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the one just found closed.
    open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  }
}

void PrintLine(std::FILE* stream, const std::string& label, const std::string& text) {
  std::fprintf(stream, "%s: %s\n", QuotedLabel(label).c_str(), text.c_str());
}

void ReportOutput::PrintLine(const std::string& label, const std::string& text) {
  cli::PrintLine(stdout, label, text);
  Flush();
}

// A text longer than the stream's buffer is written out, and may fail,
// within fputs: its reason is taken there, before the flush finds nothing
// left to write.
void ReportOutput::Print(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) == EOF) NoteFailure();
  Flush();
}

void ReportOutput::Flush() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
  NoteFailure();
}

void ReportOutput::NoteFailure() {
  if (failureNumber_ == 0) failureNumber_ = errno != 0 ? errno : EIO;
  std::clearerr(stdout);
}

}  // namespace globetile::cli
