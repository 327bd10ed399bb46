/*
 * Paints the objects of one square into 120 by 120 pixels and sends them on as rows. Cells and
 * nodes go into a buffer of one row, sent and cleared as soon as an object begins further south.
 * Polygons and lines go into a whole picture, made when the first comes and measured from the
 * corner that UseLines records, so that UseLines must come before them. Finish sends that picture
 * if there is one, else the rows that remain; a square must not mix the two ways, as the rows
 * already sent would be followed by a full picture.
 */
#include "engine/preview/preview_painter.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace globetile {

PreviewPainter::PreviewPainter(PixelRows& out, const ValueColours& colours, int columns, int rows,
                               bool nodes)
    : out_(out),
      colours_(colours),
      columns_(columns),
      rows_(rows),
      nodes_(nodes),
      pixels_(kPreviewPixelsPerDegree, kTransparent) {}

// The first lines are the west and north edges. Rounding takes up the error of the floating-point
// product: at 120 steps a degree, latitude 47 becomes 5640.
void PreviewPainter::UseLines(const GridLines& lines) {
  if (lines.longitudes.empty() || lines.latitudes.empty()) return;
  northWest_ = {
      static_cast<std::int32_t>(std::lround(lines.longitudes.front() * kShapeStepsPerDegree)),
      static_cast<std::int32_t>(std::lround(lines.latitudes.front() * kShapeStepsPerDegree))};
}

// A node grid has one more line than cells: the last node of a row or column
// falls in the last pixel.
int PreviewPainter::PixelRowOf(int row) const {
  // Multiplied before dividing, as the integer quotient alone would be 0. With 121 node rows, row
  // 120 gives 120 * 120 / 120 = 120, which is held to 119.
  return std::min(row * kPreviewPixelsPerDegree / (nodes_ ? rows_ - 1 : rows_),
                  kPreviewPixelsPerDegree - 1);
}

// Not held to the last pixel, as an east edge must reach 120, the end of the row. With 60 columns
// of cells, edges 3 and 4 give pixels 6 up to but not including 8.
int PreviewPainter::PixelColumnOf(int edge) const {
  return edge * kPreviewPixelsPerDegree / (nodes_ ? columns_ - 1 : columns_);
}

// Goes only southward. From row 3 to row 5 it sends row 3 as painted and row 4 transparent, so
// that rows without objects are sent too.
void PreviewPainter::MoveToRow(int pixelRow) {
  while (currentRow_ < pixelRow) {
    out_.WriteRow(pixels_);
    std::fill(pixels_.begin(), pixels_.end(), kTransparent);
    ++currentRow_;
  }
}

void PreviewPainter::WriteCellObject(int west, int east, int north, std::int16_t value) {
  MoveToRow(PixelRowOf(north));
  std::fill(pixels_.begin() + PixelColumnOf(west), pixels_.begin() + PixelColumnOf(east),
            colours_.ColourOf(value));
}

void PreviewPainter::WriteNodeObject(int column, int row, std::int16_t value) {
  MoveToRow(PixelRowOf(row));
  const int pixel = std::min(PixelColumnOf(column), kPreviewPixelsPerDegree - 1);
  pixels_[static_cast<std::size_t>(pixel)] = colours_.ColourOf(value);
}

// A pixel is one step of shapes: it lies inside the polygon where a line
// through its row crosses the rings' upright edges an odd number of times
// on its west.
void PreviewPainter::WritePolygonObject(const ShapeObject& polygon) {
  static_assert(kShapeStepsPerDegree == kPreviewPixelsPerDegree);
  const int side = kPreviewPixelsPerDegree;
  // Called for its effect: PaintRow writes into the picture without making it.
  Picture();
  std::vector<std::vector<int>> crossings(static_cast<std::size_t>(side));
  for (const ShapeRing& ring : polygon.rings) {
    for (std::size_t index = 0; index < ring.size(); ++index) {
      const ShapePoint from = ring[index];
      // The remainder joins the last point back to the first.
      const ShapePoint to = ring[(index + 1) % ring.size()];
      if (from.x != to.x) continue;
      // Shape steps count northward and pixel rows southward, so an edge's north end gives its
      // first row. With the north edge at 5640, an edge from 5630 to 5637 crosses rows 3 to 9.
      const int firstRow = std::max(0, northWest_.y - std::max(from.y, to.y));
      const int endRow = std::min(side, northWest_.y - std::min(from.y, to.y));
      for (int row = firstRow; row < endRow; ++row) {
        // Kept even when it lies west or east of the square, as a missing crossing would upset the
        // pairs in PaintRow.
        crossings[static_cast<std::size_t>(row)].push_back(from.x - northWest_.x);
      }
    }
  }
  const Rgba colour{static_cast<std::uint8_t>(polygon.fill.colour >> 16),
                    static_cast<std::uint8_t>(polygon.fill.colour >> 8),
                    static_cast<std::uint8_t>(polygon.fill.colour), polygon.fill.alpha};
  for (int row = 0; row < side; ++row)
    PaintRow(row, crossings[static_cast<std::size_t>(row)], colour);
}

std::vector<Rgba>& PreviewPainter::Picture() {
  const int side = kPreviewPixelsPerDegree;
  if (picture_.empty()) picture_.assign(static_cast<std::size_t>(side * side), kTransparent);
  return picture_;
}

void PreviewPainter::WriteLineObject(const LineObject& line) {
  const Rgba colour{static_cast<std::uint8_t>(line.pen.colour >> 16),
                    static_cast<std::uint8_t>(line.pen.colour >> 8),
                    static_cast<std::uint8_t>(line.pen.colour), 255};
  for (std::size_t at = 1; at < line.points.size(); ++at) {
    PaintSegment(line.points[at - 1], line.points[at], colour);
  }
}

// Steps along the segment half a pixel at a time, so that every pixel it
// passes through is painted; what lies outside the square is left to the
// picture of the square it lies in.
void PreviewPainter::PaintSegment(LinePoint from, LinePoint to, Rgba colour) {
  const int side = kPreviewPixelsPerDegree;
  std::vector<Rgba>& picture = Picture();
  const auto x = [&](const LinePoint& point) {
    return point.longitude * side - static_cast<double>(northWest_.x);
  };
  const auto y = [&](const LinePoint& point) {
    return static_cast<double>(northWest_.y) - point.latitude * side;
  };
  const double fromX = x(from);
  const double fromY = y(from);
  const double spanX = x(to) - fromX;
  const double spanY = y(to) - fromY;
  // Twice the longer span, rounded up: spans of 3.2 and 1 pixels take 7 steps. At least one, so
  // that two equal points do not divide by zero.
  const int steps =
      std::max(1, static_cast<int>(std::ceil(std::max(std::abs(spanX), std::abs(spanY)) * 2)));
  for (int step = 0; step <= steps; ++step) {
    const double share = static_cast<double>(step) / steps;
    // Rounded down before the cast, which alone would bring -0.3 to column 0 and paint a point
    // outside the square.
    const int column = static_cast<int>(std::floor(fromX + spanX * share));
    const int row = static_cast<int>(std::floor(fromY + spanY * share));
    if (column < 0 || column >= side || row < 0 || row >= side) continue;
    picture[static_cast<std::size_t>(row * side + column)] = colour;
  }
}

// Paints between the first and second crossing, the third and fourth, and so on. An outline at 2
// and 10 with a hole at 4 and 6 sorts to 2, 4, 6, 10: pixels 2 to 3 and 6 to 9 are painted. A pair
// wholly outside the square clamps to an empty range.
void PreviewPainter::PaintRow(int pixelRow, std::vector<int>& crossings, Rgba colour) {
  std::sort(crossings.begin(), crossings.end());
  const int side = kPreviewPixelsPerDegree;
  const auto rowStart = picture_.begin() + pixelRow * side;
  for (std::size_t pair = 0; pair + 1 < crossings.size(); pair += 2) {
    std::fill(rowStart + std::clamp(crossings[pair], 0, side),
              rowStart + std::clamp(crossings[pair + 1], 0, side), colour);
  }
}

void PreviewPainter::Finish() {
  if (!picture_.empty()) {
    for (int row = 0; row < kPreviewPixelsPerDegree; ++row) {
      out_.WriteRow(std::span<const Rgba>(picture_).subspan(
          static_cast<std::size_t>(row * kPreviewPixelsPerDegree), kPreviewPixelsPerDegree));
    }
    return;
  }
  MoveToRow(kPreviewPixelsPerDegree);
}

}  // namespace globetile
