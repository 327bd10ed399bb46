#pragma once

#include <cstdint>
#include <vector>

namespace globetile {

// The bands of elevation between breaks: each runs from one break up to,
// not including, the next; the lowest from -32768, the highest to 32768.
// Breaks outside the values' range bound no band and are left out.
class ElevationBands {
 public:
  static constexpr double kLowest = -32768;
  static constexpr double kHighest = 32768;

  // `breaks` ascending.
  explicit ElevationBands(const std::vector<double>& breaks);

  int Count() const { return static_cast<int>(breaks_.size()) + 1; }
  double Lower(int band) const;
  double Upper(int band) const;
  // The band that holds `value`, looked up: every cell asks.
  int BandOf(std::int16_t value) const {
    return bandOfValue_[static_cast<std::size_t>(value + 32768)];
  }

 private:
  std::vector<double> breaks_;
  std::vector<std::int32_t> bandOfValue_;
};

}  // namespace globetile
