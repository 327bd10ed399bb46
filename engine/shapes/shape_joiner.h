#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "engine/seams/object_sink.h"

namespace globetile {

// Joins the polygons that the squares of a merge held back, those that reach
// an edge shared with another square, into the polygons one grid of the
// whole region would give: pieces of one band (one set of attributes) that
// share a stretch of a square's edge are one polygon. Edges lie on the
// lattice of shapes, so pieces meet exactly, also where the cells change
// width from one square to the next.
class ShapeJoiner {
 public:
  // The pieces of the square at place `order` in the merge; called from any
  // thread, once a square. They are kept packed, points in 16 bits (the
  // lattice spans ±21,600 steps).
  void Add(std::size_t order, const std::vector<ShapeObject>& pieces);

  // Hands each joined polygon to `take`, in the order of their first pieces
  // (by square, then as each square gave them), whatever order the squares
  // came in; their rings are followed on up to `workers` threads, a batch at
  // a time, so that memory holds the edges and one batch of polygons. The
  // pieces are let go.
  void Join(unsigned workers, const std::function<void(const ShapeObject&)>& take);

  // A point packed.
  struct Point {
    std::int16_t x;
    std::int16_t y;
  };
  // A piece packed: its rings' ends among its square's points.
  struct Piece {
    std::uint32_t firstRing;
    std::uint32_t ringCount;
    std::uint32_t attributes;  // numbered
    ShapeFill fill;
  };
  // The pieces of one square packed.
  struct Square {
    std::vector<Point> points;
    std::vector<std::uint32_t> ringEnds;
    std::vector<Piece> pieces;
  };

 private:
  std::mutex mutex_;
  std::map<std::size_t, Square> squares_;
  std::map<std::vector<double>, std::uint32_t> attributeNumbers_;
  std::vector<std::vector<double>> attributes_;  // by number
};

}  // namespace globetile
