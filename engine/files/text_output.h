#pragma once

#include <span>
#include <string>

#include "engine/files/output_buffer.h"

namespace globetile {

// What an OutputBuffer hands over, kept in memory: the bytes of a file for
// whoever wants them as text rather than on disk, such as the tests and the
// fuzzer.
class TextOutput : public ByteDestination {
 public:
  OutputBuffer& Buffer() { return buffer_; }

  // Everything written so far.
  const std::string& Text() {
    buffer_.Flush();
    return text_;
  }

  // Forgets what was written, keeping the memory it took for the next text.
  void Clear() {
    buffer_.Flush();
    text_.clear();
  }

  int Write(std::span<const char> bytes) override {
    text_.append(bytes.data(), bytes.size());
    return 0;
  }

 private:
  std::string text_;
  OutputBuffer buffer_{*this};
};

}  // namespace globetile
