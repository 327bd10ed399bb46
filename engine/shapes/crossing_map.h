#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace globetile {

// The line waiting at each crossing (a CrossingKey, see line_assembler.h):
// a table of open addressing, its slots side by side. Tracing looks up
// every crossing it meets several times, most of them in vain; a map of
// nodes took a third of a square's time in those look-ups and the memory
// of a node for each line end.
class CrossingMap {
 public:
  static constexpr int kAbsent = -1;

  // The line at `key`, or kAbsent.
  int Find(std::uint64_t key) const {
    if (count_ == 0) return kAbsent;
    for (std::size_t slot = Home(key);; slot = (slot + 1) & mask_) {
      const Slot& found = slots_[slot];
      if (found.key == key) return found.line;
      if (found.key == kEmpty) return kAbsent;
    }
  }

  // `line` at `key`, unless a line already waits there.
  void Insert(std::uint64_t key, int line) { Put(key, line, false); }
  // `line` at `key`, in place of any that waits there.
  void Assign(std::uint64_t key, int line) { Put(key, line, true); }

  // The line at `key`, taken out; kAbsent where none waits there.
  int Take(std::uint64_t key);

  std::size_t size() const { return count_; }

  template <typename Visit>
  void ForEachKey(const Visit& visit) const {
    for (const Slot& slot : slots_) {
      if (slot.key != kEmpty) visit(slot.key);
    }
  }

 private:
  // No crossing has every bit set: its level takes far fewer.
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

  struct Slot {
    std::uint64_t key = kEmpty;
    int line = 0;
  };

  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);
  }
  void Put(std::uint64_t key, int line, bool replace);
  void Grow();

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t count_ = 0;
};

}  // namespace globetile
