#pragma once

#include <span>
#include <string>

#include "engine/common/output_buffer.h"

namespace globetile::testing {

// What an OutputBuffer hands over, gathered in memory, for tests of what is
// written.
class TextOutput : public ByteDestination {
 public:
  OutputBuffer& Buffer() { return buffer_; }

  // Everything written so far.
  const std::string& Text() {
    buffer_.Flush();
    return text_;
  }

  int Write(std::span<const char> bytes) override {
    text_.append(bytes.data(), bytes.size());
    return 0;
  }

 private:
  std::string text_;
  OutputBuffer buffer_{*this};
};

}  // namespace globetile::testing
