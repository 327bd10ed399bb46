/*
 * Turns objects that come from north to south into a square picture while holding one row of
 * pixels. Each object first moves to its own row, which sends out the rows before it, then colours
 * its pixels; Finish() sends the rest. A row sent cannot be painted again: an object from further
 * north would land in the current row.
 */
#include "engine/preview/preview_painter.h"

#include <algorithm>

namespace globetile {

PreviewPainter::PreviewPainter(PixelRows& out, const ValueColours& colours, int columns, int rows,
                               bool nodes)
    : out_(out),
      colours_(colours),
      columns_(columns),
      rows_(rows),
      nodes_(nodes),
      pixels_(kPreviewPixelsPerDegree, kTransparent) {}

// Places follow from column and row numbers alone, so the lines are not needed.
void PreviewPainter::UseLines(const GridLines&) {}

// A node grid has one more line than cells: the last node of a row or column
// falls in the last pixel.
int PreviewPainter::PixelRowOf(int row) const {
  // With 121 node rows, row 120 gives 120 * 120 / 120 = 120, which is capped to 119.
  return std::min(row * kPreviewPixelsPerDegree / (nodes_ ? rows_ - 1 : rows_),
                  kPreviewPixelsPerDegree - 1);
}

int PreviewPainter::PixelColumnOf(int edge) const {
  // Not capped, since a cell's east edge may be 120, the end of the range to fill. In 60 columns,
  // edges 3 and 4 give pixels 6 up to 8.
  return edge * kPreviewPixelsPerDegree / (nodes_ ? columns_ - 1 : columns_);
}

void PreviewPainter::MoveToRow(int pixelRow) {
  // Does nothing for the current row; rows passed over go out transparent.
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

// One past the last row, so that row 119 is sent as well; with no objects at all, 120 transparent
// rows go out.
void PreviewPainter::Finish() { MoveToRow(kPreviewPixelsPerDegree); }

}  // namespace globetile
