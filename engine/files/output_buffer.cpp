/*
 * Gathers bytes in one fixed block and passes them on when the next piece does not fit.
 * Destruction writes nothing, so the last bytes need a Flush.
 */
#include "engine/files/output_buffer.h"

#include <algorithm>
#include <cstring>

namespace globetile {

OutputBuffer::OutputBuffer(ByteDestination& destination)
    : destination_(destination),
      storage_(std::make_unique_for_overwrite<char[]>(kCapacity)),
      end_(storage_.get()),
      limit_(storage_.get() + kCapacity) {}

void OutputBuffer::Drain() {
  const std::span<const char> gathered(storage_.get(), end_);
  // Emptied even after a failed write, so that Reserve still has room to give.
  end_ = storage_.get();
  if (errorNumber_ != 0 || gathered.empty()) return;
  errorNumber_ = destination_.Write(gathered);
}

void OutputBuffer::Append(std::string_view text) {
  while (!text.empty()) {
    // 150000 bytes go as 65536, 65536 and 18928.
    const std::size_t piece = std::min(text.size(), kCapacity);
    char* at = Reserve(piece);
    std::memcpy(at, text.data(), piece);
    Advance(at + piece);
    text.remove_prefix(piece);
  }
}

bool OutputBuffer::Flush() {
  Drain();
  return errorNumber_ == 0;
}

}  // namespace globetile
