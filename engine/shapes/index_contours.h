#pragma once

#include <optional>
#include <vector>

namespace globetile {

// Which of `levels` are index contours, drawn wider: with levels every
// `interval`, those that are multiples of `every` intervals; with levels
// given one by one, every `every`-th from the first.
std::vector<bool> IndexContours(const std::vector<double>& levels, std::optional<double> interval,
                                int every);

}  // namespace globetile
