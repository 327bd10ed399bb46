#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace globetile {

// Short texts kept in slots of one size and copied slot and all: a copy of a
// size fixed at compile time is a few moves, without the length checks and
// calls of appending to a string. The bytes copied past a text's end are
// overwritten by whatever is written next. A slot may stay empty until its
// text is first needed, or say that its text is kept elsewhere.
template <std::size_t SlotBytes>
class TextSlots {
 public:
  // The last byte of a slot holds its text's length, kElsewhere or kEmpty.
  static constexpr std::size_t kLongestText = SlotBytes - 1;
  static_assert(kLongestText < 254);

  // `count` slots, all empty.
  void Reset(std::size_t count) {
    slots_.resize(count);
    for (Slot& slot : slots_) slot.back() = kEmpty;
  }

  std::size_t Count() const { return slots_.size(); }

  bool Holds(std::size_t index) const { return slots_[index].back() != kEmpty; }

  // Holds a text in the slot itself: neither empty nor marked elsewhere.
  bool HoldsHere(std::size_t index) const {
    return static_cast<unsigned char>(slots_[index].back()) <= kLongestText;
  }

  void MarkElsewhere(std::size_t index) { slots_[index].back() = kElsewhere; }

  // Throws std::length_error for a text longer than kLongestText.
  void Set(std::size_t index, std::string_view text) {
    if (text.size() > kLongestText) throw std::length_error("a text too long for its slot");
    Slot& slot = slots_[index];
    std::memcpy(slot.data(), text.data(), text.size());
    slot.back() = static_cast<char>(text.size());
  }

  void Add(std::string_view text) {
    slots_.emplace_back();
    Set(slots_.size() - 1, text);
  }

  // Copies text `index`, which the slot holds, to `out`, where SlotBytes
  // bytes must be free, and returns the end of the text.
  char* CopyTo(char* out, std::size_t index) const {
    const Slot& slot = slots_[index];
    std::memcpy(out, slot.data(), SlotBytes);
    return out + static_cast<unsigned char>(slot.back());
  }

 private:
  using Slot = std::array<char, SlotBytes>;
  static constexpr char kEmpty = static_cast<char>(255);
  static constexpr char kElsewhere = static_cast<char>(254);
  std::vector<Slot> slots_;
};

}  // namespace globetile
