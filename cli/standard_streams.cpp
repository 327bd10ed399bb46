/*
 * Keeps reports trustworthy: standard descriptors are filled first, labels are escaped so that
 * each stays on one line, and every report write is flushed at once so that its failure is
 * noticed.
 */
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

namespace {

bool NeedsQuotes(const std::string& label) {
  for (const char c : label) {
    // Where char is signed, UTF-8 bytes would be negative and pass for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\\') return true;
  }
  // An empty label is shown as "".
  return label.empty();
}

void AppendEscaped(std::string& quoted, char c) {
  switch (c) {
    case '\n':
      quoted += "\\n";
      return;
    case '\t':
      quoted += "\\t";
      return;
    case '\r':
      quoted += "\\r";
      return;
    case '"':
    case '\\':
      quoted += '\\';
      quoted += c;
      return;
    default:
      break;
  }
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7F) {
    // Always three octal digits, so a digit that follows cannot join the escape: byte 27 gives 0,
    // 3, 3, written \033.
    constexpr char kDigits[] = "01234567";
    quoted += '\\';
    quoted += kDigits[byte >> 6];
    quoted += kDigits[(byte >> 3) & 7];
    quoted += kDigits[byte & 7];
    return;
  }
  quoted += c;
}

}  // namespace

std::string QuotedLabel(const std::string& label) {
  if (!NeedsQuotes(label)) return label;
  std::string quoted = "\"";
  for (const char c : label) AppendEscaped(quoted, c);
  quoted += '"';
  return quoted;
}

void PrintLine(std::FILE* stream, const std::string& label, const std::string& text) {
  std::fprintf(stream, "%s: %s\n", QuotedLabel(label).c_str(), text.c_str());
}

void ReportOutput::PrintLine(const std::string& label, const std::string& text) {
  cli::PrintLine(stdout, label, text);
  Flush();
}

void ReportOutput::Print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  Flush();
}

void ReportOutput::Flush() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
  // EIO stands in when an earlier write set the error flag but this flush left errno at 0.
  if (failureNumber_ == 0) failureNumber_ = errno != 0 ? errno : EIO;
  // Later flushes are judged afresh; failureNumber_ keeps the first failure.
  std::clearerr(stdout);
}

}  // namespace globetile::cli
