#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/seams/object_sink.h"

namespace globetile {

// A square's objects held in the order they came, given to another sink
// later: a worker forms them before its turn at a writer that takes one
// job at a time, so that the workers' forming overlaps the writing. Taken
// again for each job, the memory of the last stays.
class RecordedObjects : public ObjectSink {
 public:
  // Forgets what was held; points are taken as `writer`, the sink they
  // will go to, takes them.
  void Begin(const ObjectSink& writer);

  void UseLines(const GridLines& lines) override;
  void WriteCellObject(int west, int east, int north, std::int16_t value) override;
  void WriteNodeObject(int column, int row, std::int16_t value) override;
  void WritePolygonObject(const ShapeObject& polygon) override;
  void WriteLineObject(const LineObject& line) override;
  bool TakesNode(std::int16_t value) const override { return writer_->TakesNode(value); }

  // Every object held, into `sink`, in the order it came.
  void GiveTo(ObjectSink& sink) const;

 private:
  struct Cell {
    int west;
    int east;
    int north;
    std::int16_t value;
  };
  struct Node {
    int column;
    int row;
    std::int16_t value;
  };
  enum class Call : std::uint8_t { kLines, kCell, kNode, kPolygon, kLine };

  const ObjectSink* writer_ = nullptr;
  std::vector<Call> calls_;  // each object's kind, in order; its own list holds it
  std::vector<GridLines> gridLines_;
  std::vector<Cell> cells_;
  std::vector<Node> nodes_;
  std::vector<ShapeObject> polygons_;
  std::vector<LineObject> lines_;
};

}  // namespace globetile
