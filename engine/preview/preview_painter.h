#pragma once

#include <cstdint>
#include <vector>

#include "engine/colour/value_colours.h"
#include "engine/preview/pixel_rows.h"
#include "engine/seams/object_sink.h"

namespace globetile {

inline constexpr int kPreviewPixelsPerDegree = 120;

// Paints the objects of one square, as a conversion decides on them, into a
// picture of kPreviewPixelsPerDegree pixels a side: each pixel takes the
// fill colour of the object that covers it and stays transparent where none
// does; the rows go to `out`. A cell of a grid of fewer columns is as many pixels wide as it is
// GLOBE cells; a node paints the pixel it lies in. Objects come row by row
// from the north, so each row goes to the PNG once the next one begins;
// polygons come in no such order and are painted into a whole picture, sent
// at the end.
class PreviewPainter : public ObjectSink {
 public:
  // `columns` and `rows` are the grid's; `nodes` when its objects are points.
  PreviewPainter(PixelRows& out, const ValueColours& colours, int columns, int rows, bool nodes);

  void UseLines(const GridLines& lines) override;
  void WriteCellObject(int west, int east, int north, std::int16_t value) override;
  void WriteNodeObject(int column, int row, std::int16_t value) override;
  void WritePolygonObject(const ShapeObject& polygon) override;
  // A line one pixel wide in its pen's colour.
  void WriteLineObject(const LineObject& line) override;

  // Sends the rows that no object has reached yet; call once, after the last
  // object.
  void Finish();

 private:
  void MoveToRow(int pixelRow);
  int PixelRowOf(int row) const;
  int PixelColumnOf(int edge) const;
  void PaintRow(int pixelRow, std::vector<int>& crossings, Rgba colour);
  void PaintSegment(LinePoint from, LinePoint to, Rgba colour);
  std::vector<Rgba>& Picture();

  PixelRows& out_;
  const ValueColours& colours_;
  int columns_;
  int rows_;
  bool nodes_;
  int currentRow_ = 0;  // the pixel row being painted
  std::vector<Rgba> pixels_;
  // Where shapes are painted: the square's west and north edge in the steps
  // of shapes, and the whole picture, row by row, once a polygon comes.
  ShapePoint northWest_;
  std::vector<Rgba> picture_;
};

}  // namespace globetile
