/*
 * Draws contour lines into one square's picture, held whole in memory because lines cross rows in
 * no order, and sends the rows out from north to south once all are drawn. Where lines cross, the
 * later one in the list shows.
 */
#include "engine/preview/contour_picture.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/preview/preview_painter.h"

namespace globetile {

namespace {

constexpr int kSide = kPreviewPixelsPerDegree;

struct Pixel {
  double x = 0;  // pixels from the square's west edge
  double y = 0;  // pixels from its north edge
};

// Steps along the segment at most a pixel at a time, so that every pixel it
// passes through gets painted.
void PaintSegment(std::vector<Rgba>& pixels, Pixel from, Pixel to, Rgba colour) {
  // Half-pixel steps along the longer axis: from (10, 5) to (13, 6) the longer way is 3, so 6
  // steps.
  const double steps = std::ceil(std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) * 2);
  // At least one step, or two equal points would divide by zero below.
  const int count = std::max(1, static_cast<int>(steps));
  for (int step = 0; step <= count; ++step) {
    const double share = static_cast<double>(step) / count;
    // Floor, not a bare cast, which would turn -0.4 into 0 and paint a point outside the square
    // onto its edge.
    const int x = static_cast<int>(std::floor(from.x + (to.x - from.x) * share));
    const int y = static_cast<int>(std::floor(from.y + (to.y - from.y) * share));
    if (x < 0 || x >= kSide || y < 0 || y >= kSide) continue;
    pixels[static_cast<std::size_t>(y * kSide + x)] = colour;
  }
}

}  // namespace

void PaintContourLines(PixelRows& out, const std::vector<const ContourLine*>& lines,
                       const ContourRegion& region, Square square,
                       const std::vector<Rgba>& colours) {
  std::vector<Rgba> pixels(static_cast<std::size_t>(kSide * kSide), kTransparent);
  // Rows count down from the north edge: in a square at latitude 40, a point at 40.75 lies 0.25 *
  // 120 = 30 pixels down.
  const double north = square.latitude + 1.0;
  const auto pixelOf = [&](const ContourPoint& point) {
    const Position position = PositionOf(point, region);
    return Pixel{(position.longitude - square.longitude) * kSide, (north - position.latitude) * kSide};
  };
  for (const ContourLine* line : lines) {
    const Rgba colour = colours[static_cast<std::size_t>(line->level)];
    for (std::size_t at = 1; at < line->points.size(); ++at) {
      PaintSegment(pixels, pixelOf(line->points[at - 1]), pixelOf(line->points[at]), colour);
    }
  }
  for (int row = 0; row < kSide; ++row) {
    out.WriteRow(std::span(pixels).subspan(static_cast<std::size_t>(row * kSide), kSide));
  }
}

}  // namespace globetile
