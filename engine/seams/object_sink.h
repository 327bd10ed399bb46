#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace globetile {

// The lines objects lie on, in decimal degrees: longitudes from west to east
// and latitudes from north to south. For cells they are the edges between
// columns and between rows, for nodes the nodes' own positions.
struct GridLines {
  std::vector<double> longitudes;
  std::vector<double> latitudes;
};

// Shapes lie on a lattice of GLOBE cells: every grid's cell edges fall on
// it (the band grids' columns are whole numbers of GLOBE cells wide), so
// the shapes of neighbouring squares meet exactly, in integers.
inline constexpr int kShapeStepsPerDegree = 120;

// A point of a shape, in steps of 1/kShapeStepsPerDegree degree east and
// north of 0 degrees.
struct ShapePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend auto operator<=>(const ShapePoint&, const ShapePoint&) = default;
};

// A closed ring: the last point is joined to the first, not repeated. A
// polygon's outer ring turns anticlockwise, its holes clockwise, so that
// the inside is always on the left.
using ShapeRing = std::vector<ShapePoint>;

// The brush of a shape: 0xRRGGBB and its opacity, 0 (none, no fill) to 255.
struct ShapeFill {
  std::int32_t colour = 0;
  std::uint8_t alpha = 255;

  friend bool operator==(const ShapeFill&, const ShapeFill&) = default;
};

// A polygon with its holes, its attributes (one for each column of its
// layer, engine/seams/object_layer.h) and its fill.
struct ShapeObject {
  std::vector<ShapeRing> rings;  // the outer ring, then its holes
  std::vector<double> attributes;
  ShapeFill fill;
};

// The most points MapInfo before 4.5 reads in one object: a file holding a
// longer one says version 450 in its header.
inline constexpr std::size_t kMostPointsBefore450 = 32767;

// A point of a line, in decimal degrees: lines run between cell centres,
// off any lattice.
struct LinePoint {
  double longitude = 0.0;
  double latitude = 0.0;

  friend bool operator==(const LinePoint&, const LinePoint&) = default;
};

// The pen of a line: 0xRRGGBB and its width in pixels.
struct LinePen {
  std::int32_t colour = 0;
  int width = 1;

  friend bool operator==(const LinePen&, const LinePen&) = default;
};

// A polyline, closed where its last point is its first, with its
// attributes (one for each column of its layer) and its pen.
struct LineObject {
  std::vector<LinePoint> points;
  std::vector<double> attributes;
  LinePen pen;
};

// The output seam: what receives each object a conversion decides on, in
// object order. Objects name their lines by index, so that a number shared
// by many objects is turned into text once.
class ObjectSink {
 public:
  virtual ~ObjectSink() = default;

  // Called once before the first object, with the lines objects name.
  virtual void UseLines(const GridLines& lines) = 0;

  // The rectangle from longitudes[west] to longitudes[east] and from
  // latitudes[north] to latitudes[north + 1].
  virtual void WriteCellObject(int west, int east, int north, std::int16_t value) = 0;

  // The point at longitudes[column], latitudes[row].
  virtual void WriteNodeObject(int column, int row, std::int16_t value) = 0;

  // A polygon, from a producer of shapes; such a producer calls UseLines
  // with the cell edges of its square, which place it, and names none.
  virtual void WritePolygonObject(const ShapeObject& polygon) = 0;

  // A line, from a producer of lines, which calls UseLines as one of
  // polygons does.
  virtual void WriteLineObject(const LineObject& line) = 0;

  // Whether a point of `value` is written at all: a format whose points
  // have no transparency leaves out those of a wholly transparent colour.
  virtual bool TakesNode(std::int16_t /*value*/) const { return true; }
};

}  // namespace globetile
