#include "engine/shapes/index_contours.h"

#include <cmath>
#include <cstddef>

namespace globetile {

std::vector<bool> IndexContours(const std::vector<double>& levels, std::optional<double> interval,
                                int every) {
  std::vector<bool> index(levels.size());
  for (std::size_t at = 0; at < levels.size(); ++at) {
    // A level of an interval is a whole number of intervals, whatever the
    // rounding of its product.
    const long long step =
        interval ? std::llround(levels[at] / *interval) : static_cast<long long>(at);
    index[at] = step % every == 0;
  }
  return index;
}

}  // namespace globetile
