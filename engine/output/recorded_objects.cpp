/*
 * Holds a series of sink calls so that they can be replayed into another sink. Each call adds its
 * kind to one list and its arguments to the list for that kind, and GiveTo walks the kinds in
 * order to put the calls back together. Begin has to come first, because TakesNode asks the writer
 * stored there.
 */
#include "engine/output/recorded_objects.h"

namespace globetile {

void RecordedObjects::Begin(const ObjectSink& writer) {
  // Only the address is kept, so the writer must stay alive while TakesNode can still be called.
  writer_ = &writer;
  calls_.clear();
  gridLines_.clear();
  cells_.clear();
  nodes_.clear();
  polygons_.clear();
  lines_.clear();
}

void RecordedObjects::UseLines(const GridLines& lines) {
  calls_.push_back(Call::kLines);
  gridLines_.push_back(lines);
}

void RecordedObjects::WriteCellObject(int west, int east, int north, std::int16_t value) {
  calls_.push_back(Call::kCell);
  cells_.push_back({west, east, north, value});
}

void RecordedObjects::WriteNodeObject(int column, int row, std::int16_t value) {
  calls_.push_back(Call::kNode);
  nodes_.push_back({column, row, value});
}

void RecordedObjects::WritePolygonObject(const ShapeObject& polygon) {
  calls_.push_back(Call::kPolygon);
  polygons_.push_back(polygon);
}

void RecordedObjects::WriteLineObject(const LineObject& line) {
  calls_.push_back(Call::kLine);
  lines_.push_back(line);
}

void RecordedObjects::GiveTo(ObjectSink& sink) const {
  std::size_t gridLines = 0;
  std::size_t cells = 0;
  std::size_t nodes = 0;
  std::size_t polygons = 0;
  std::size_t lines = 0;
  for (const Call call : calls_) {
    switch (call) {
      case Call::kLines:
        // Each kind has its own cursor: the calls cell, node, cell read cells_[0], nodes_[0] and
        // cells_[1].
        sink.UseLines(gridLines_[gridLines++]);
        break;
      case Call::kCell: {
        const Cell& cell = cells_[cells++];
        sink.WriteCellObject(cell.west, cell.east, cell.north, cell.value);
        break;
      }
      case Call::kNode: {
        const Node& node = nodes_[nodes++];
        sink.WriteNodeObject(node.column, node.row, node.value);
        break;
      }
      case Call::kPolygon:
        sink.WritePolygonObject(polygons_[polygons++]);
        break;
      case Call::kLine:
        sink.WriteLineObject(lines_[lines++]);
        break;
    }
  }
}

}  // namespace globetile
