#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>

#include "engine/files/output_file.h"

namespace globetile {

// Memory for blocks on their way to OutputFile::WriteDirectAt, aligned as it
// wants them.
class DirectBlocks {
 public:
  explicit DirectBlocks(std::size_t capacity)
      : bytes_(static_cast<char*>(::operator new[](capacity, kAlignment))), capacity_(capacity) {}

  std::span<char> Bytes() const { return {bytes_.get(), capacity_}; }

 private:
  static constexpr std::align_val_t kAlignment{OutputFile::kDirectBlock};
  struct AlignedDelete {
    void operator()(char* bytes) const { ::operator delete[](bytes, kAlignment); }
  };

  std::unique_ptr<char[], AlignedDelete> bytes_;
  std::size_t capacity_;
};

}  // namespace globetile
