#pragma once

#include <cstddef>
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
  // thread, once a square.
  void Add(std::size_t order, std::vector<ShapeObject> pieces);

  // The joined polygons, in the order of their first pieces (by square,
  // then as each square gave them), whatever order the squares came in.
  // The pieces are let go.
  std::vector<ShapeObject> Join();

 private:
  std::mutex mutex_;
  std::map<std::size_t, std::vector<ShapeObject>> piecesOfSquare_;
};

}  // namespace globetile
