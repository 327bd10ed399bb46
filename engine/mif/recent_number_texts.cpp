#include "mif/recent_number_texts.h"

#include <algorithm>
#include <cstring>

#include "mif/number_text.h"

namespace globetile {

namespace {

// Compared by bits, so that only the very same double reuses a text.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void RecentNumberTexts::Append(std::string& out, double number) {
  ++uses_;
  for (Entry& entry : entries_) {
    if (entry.lastUse != 0 && SameDouble(entry.number, number)) {
      entry.lastUse = uses_;
      out += entry.text;
      return;
    }
  }
  Entry& oldest =
      *std::min_element(entries_.begin(), entries_.end(),
                        [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
  oldest.number = number;
  oldest.lastUse = uses_;
  oldest.text.clear();
  AppendNumberText(oldest.text, number);
  out += oldest.text;
}

}  // namespace globetile
