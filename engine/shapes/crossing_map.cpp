#include "engine/shapes/crossing_map.h"

#include <utility>

namespace globetile {

void CrossingMap::Put(std::uint64_t key, int line, bool replace) {
  // At most half full, so that a look-up in vain ends soon.
  if (2 * (count_ + 1) > slots_.size()) Grow();
  for (std::size_t slot = Home(key);; slot = (slot + 1) & mask_) {
    Slot& found = slots_[slot];
    if (found.key == key) {
      if (replace) found.line = line;
      return;
    }
    if (found.key == kEmpty) {
      found = {key, line};
      ++count_;
      return;
    }
  }
}

// The slots after the one emptied move back where their own search would
// pass it, so that no search stops short at the gap.
int CrossingMap::Take(std::uint64_t key) {
  if (count_ == 0) return kAbsent;
  std::size_t gap = Home(key);
  while (slots_[gap].key != key) {
    if (slots_[gap].key == kEmpty) return kAbsent;
    gap = (gap + 1) & mask_;
  }
  const int line = slots_[gap].line;
  for (std::size_t next = (gap + 1) & mask_; slots_[next].key != kEmpty;
       next = (next + 1) & mask_) {
    const std::size_t home = Home(slots_[next].key);
    // Whether `home` lies cyclically in (gap, next]: then the slot stays.
    const bool stays = gap <= next ? gap < home && home <= next : gap < home || home <= next;
    if (stays) continue;
    slots_[gap] = slots_[next];
    gap = next;
  }
  slots_[gap] = Slot{};
  --count_;
  return line;
}

void CrossingMap::Grow() {
  std::vector<Slot> old = std::move(slots_);
  const std::size_t capacity = old.empty() ? 64 : 2 * old.size();
  slots_.assign(capacity, Slot{});
  mask_ = capacity - 1;
  shift_ = 64;
  for (std::size_t size = capacity; size > 1; size >>= 1) --shift_;
  count_ = 0;
  for (const Slot& slot : old) {
    if (slot.key != kEmpty) Put(slot.key, slot.line, false);
  }
}

}  // namespace globetile
