#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/colour/colour_table.h"

namespace globetile {

// The colour of every 16-bit value, worked out once for a run, so that an
// object looks its colour up; the colours that occur are numbered (slots),
// so that a writer forms the text of each once.
class ValueColours {
 public:
  explicit ValueColours(const std::function<Rgba(std::int16_t)>& colourOf);

  // The colours of `table`, its missing colour for the missing value.
  static ValueColours OfTable(const ColourTable& table);

  std::size_t SlotOf(std::int16_t value) const {
    return slotOfValue_[static_cast<std::size_t>(value - kLowest)];
  }
  Rgba ColourOfSlot(std::size_t slot) const { return colours_[slot]; }
  Rgba ColourOf(std::int16_t value) const { return colours_[SlotOf(value)]; }
  std::size_t SlotCount() const { return colours_.size(); }

 private:
  static constexpr int kLowest = -32768;
  std::vector<std::uint16_t> slotOfValue_;
  std::vector<Rgba> colours_;
};

}  // namespace globetile
