/*
 * Chooses a PNG filter for each row and rewrites the row in place as differences from its
 * neighbours. Each candidate is worked out into a spare buffer and scored by the sum of its signed
 * bytes, and the lowest score wins.
 */
#include "engine/preview/row_filters.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace globetile {

namespace {

// The numbers are those of the PNG format, as they are written into the rows.
enum Filter : unsigned char { kNone = 0, kSub = 1, kUp = 2, kPaeth = 4 };

// Left 10, above 20 and above left 12 estimate 18, to which 20 is nearest. Ties go to left, then
// above: a decoder repeats this choice, so the order must stay.
unsigned char PaethPredictor(int left, int above, int aboveLeft) {
  const int estimate = left + above - aboveLeft;
  const int toLeft = std::abs(estimate - left);
  const int toAbove = std::abs(estimate - above);
  const int toAboveLeft = std::abs(estimate - aboveLeft);
  if (toLeft <= toAbove && toLeft <= toAboveLeft) return static_cast<unsigned char>(left);
  return static_cast<unsigned char>(toAbove <= toAboveLeft ? above : aboveLeft);
}

// The filtered bytes of `pixels` (`above` empty for the first row).
void Apply(Filter filter, std::span<const unsigned char> pixels,
           std::span<const unsigned char> above, std::size_t bytesPerPixel,
           std::span<unsigned char> out) {
  for (std::size_t index = 0; index < pixels.size(); ++index) {
    const int left = index >= bytesPerPixel ? pixels[index - bytesPerPixel] : 0;
    const int up = above.empty() ? 0 : above[index];
    const int upLeft = above.empty() || index < bytesPerPixel ? 0 : above[index - bytesPerPixel];
    int predicted = 0;
    if (filter == kSub) predicted = left;
    if (filter == kUp) predicted = up;
    if (filter == kPaeth) predicted = PaethPredictor(left, up, upLeft);
    // Wraps modulo 256, which a decoder undoes by adding: 3 - 5 is stored as 254, and SignedSum
    // counts it as 2.
    out[index] = static_cast<unsigned char>(pixels[index] - predicted);
  }
}

std::uint64_t SignedSum(std::span<const unsigned char> bytes) {
  std::uint64_t sum = 0;
  for (const unsigned char byte : bytes) sum += byte < 128 ? byte : 256 - byte;
  return sum;
}

}  // namespace

// From the last row up, so that each row's filter reads the row above as it
// was painted.
void FilterRows(std::span<unsigned char> rows, std::size_t rowBytes, std::size_t bytesPerPixel) {
  const std::size_t pixelBytes = rowBytes - 1;
  std::vector<unsigned char> best(pixelBytes);
  std::vector<unsigned char> trial(pixelBytes);
  for (std::size_t row = rows.size() / rowBytes; row-- > 0;) {
    const std::span<unsigned char> pixels = rows.subspan(row * rowBytes + 1, pixelBytes);
    const std::span<const unsigned char> above =
        row == 0
            ? std::span<const unsigned char>()
            : std::span<const unsigned char>(rows.subspan((row - 1) * rowBytes + 1, pixelBytes));
    Filter chosen = kNone;
    std::uint64_t least = SignedSum(pixels);
    for (const Filter filter : {kSub, kUp, kPaeth}) {
      // Without a row above, Up would equal None and Paeth would equal Sub.
      if (above.empty() && filter != kSub) continue;
      Apply(filter, pixels, above, bytesPerPixel, trial);
      // Strictly less, so that a tie keeps the earlier filter, None first.
      if (const std::uint64_t sum = SignedSum(trial); sum < least) {
        least = sum;
        chosen = filter;
        // Keeps the winner without a copy; the next trial overwrites the other buffer in full.
        best.swap(trial);
      }
    }
    rows[row * rowBytes] = chosen;
    // With None the row stays as it is, and `best` may still hold another row's bytes.
    if (chosen != kNone) std::copy(best.begin(), best.end(), pixels.begin());
  }
}

}  // namespace globetile
