#include "engine/mif/coordinate_texts.h"

#include "engine/mif/number_text.h"

namespace globetile {

void CoordinateTexts::Use(const std::vector<double>& coordinates) {
  coordinates_ = &coordinates;
  shortTexts_.Reset(coordinates.size());
  longTexts_.Reset(0);
}

// Out of line, so that the common copy stays small enough to be inlined into
// every object without saving registers around it.
[[gnu::noinline]] char* CoordinateTexts::CopyUncommon(char* out, std::size_t index) {
  if (!shortTexts_.Holds(index)) {
    scratch_.clear();
    AppendNumberText(scratch_, (*coordinates_)[index]);
    if (scratch_.size() <= decltype(shortTexts_)::kLongestText) {
      shortTexts_.Set(index, scratch_);
      return shortTexts_.CopyTo(out, index);
    }
    if (longTexts_.Count() == 0) longTexts_.Reset(coordinates_->size());
    longTexts_.Set(index, scratch_);
    shortTexts_.MarkElsewhere(index);
  }
  return longTexts_.CopyTo(out, index);
}

}  // namespace globetile
