#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/mif/text_slots.h"

namespace globetile {

// The text of each of a grid's lines, formed when an object first names it:
// a tile with little land names few of them. Nearly every text fits a slot
// of 32 bytes, copied in two moves; a longer one (the remainder near zero
// that a sum of node steps may leave takes 33 characters) is kept in a slot
// of 64 instead.
class CoordinateTexts {
 public:
  // What CopyTo may write past `out`.
  static constexpr std::size_t kRoom = 64;

  // The lines to name from now on; `coordinates` must outlive their use.
  void Use(const std::vector<double>& coordinates);

  // Copies the text of line `index` to `out`, where kRoom bytes must be
  // free, and returns the end of the text.
  [[gnu::always_inline]] char* CopyTo(char* out, std::size_t index) {
    if (!shortTexts_.HoldsHere(index)) return CopyUncommon(out, index);
    return shortTexts_.CopyTo(out, index);
  }

 private:
  char* CopyUncommon(char* out, std::size_t index);

  const std::vector<double>* coordinates_ = nullptr;
  TextSlots<32> shortTexts_;
  TextSlots<kRoom> longTexts_;  // sized once a long text comes
  std::string scratch_;         // where a text is formed
};

}  // namespace globetile
