#pragma once

#include <cstdint>

namespace globetile {

// The output seam: what receives each object a conversion decides on, in
// object order.
class ObjectSink {
 public:
  virtual ~ObjectSink() = default;

  // x1 west, y1 north, x2 east, y2 south, in decimal degrees.
  virtual void WriteCellObject(double x1, double y1, double x2, double y2, std::int16_t value) = 0;

  virtual void WriteNodeObject(double x, double y, std::int16_t value) = 0;
};

}  // namespace globetile
