#pragma once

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

  // Whether a point of `value` is written at all: a format whose points
  // have no transparency leaves out those of a wholly transparent colour.
  virtual bool TakesNode(std::int16_t /*value*/) const { return true; }
};

}  // namespace globetile
