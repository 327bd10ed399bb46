/*
 * Measures reading as the difference between two samples of a kernel counter, one taken at
 * construction and one on each query. A sample that cannot be opened, read or parsed becomes an
 * empty optional, which passes up through the query and makes the final check do nothing.
 */
#include "read_counter.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <string_view>

#include "fuzz_check.h"

namespace globetile::fuzz {

ReadCounter::ReadCounter() : start_(TakeSample()) {}

// One read() takes the whole file, so its length is known exactly and can be
// taken off the next sample.
std::optional<ReadCounter::Sample> ReadCounter::TakeSample() {
  const int file = open("/proc/self/io", O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  char text[512];
  const ssize_t length = read(file, text, sizeof text);
  close(file);
  if (length <= 0) return std::nullopt;
  const std::string_view content(text, static_cast<std::size_t>(length));
  constexpr std::string_view kField = "rchar: ";
  const std::size_t at = content.find(kField);
  if (at == std::string_view::npos) return std::nullopt;
  std::uint64_t bytes = 0;
  const char* digits = content.data() + at + kField.size();
  // Parsing stops at the first character that is not a digit, so the lines after the number do no
  // harm.
  if (std::from_chars(digits, content.data() + content.size(), bytes).ec != std::errc()) {
    return std::nullopt;
  }
  return Sample{bytes, static_cast<std::uint64_t>(length)};
}

std::optional<std::uint64_t> ReadCounter::BytesSinceStart() const {
  const std::optional<Sample> now = TakeSample();
  if (!start_ || !now) return std::nullopt;
  // The first sample's own read reaches the kernel's count only after its text was formed, so it
  // is taken off here: with 1000 before, 100 for that read and 5100 now, 4000 remain.
  return now->bytesReadBefore - start_->bytesReadBefore - start_->lengthRead;
}

// The count covers the whole process, so reads of other files since the counter was built also use
// up `byteSize`.
void RequireReadAtMost(const ReadCounter& counter, std::int64_t byteSize) {
  if (const auto bytesRead = counter.BytesSinceStart()) {
    Require(*bytesRead <= static_cast<std::uint64_t>(byteSize),
            "the pass reads no more than byteSize bytes of the tile");
  }
}

}  // namespace globetile::fuzz
