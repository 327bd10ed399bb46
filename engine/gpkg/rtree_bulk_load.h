#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/gpkg/geometry_blob.h"
#include "engine/gpkg/sqlite_database.h"

namespace globetile {

// The boxes of a table's rows, kept as SQLite's R-tree keeps them (32-bit
// floats, rounded outwards), each with its row's id, given in the order of
// the rows (1, 2, ...): 20 bytes a row, the most a run holds in memory.
class RtreeBoxes {
 public:
  struct Box {
    float west;
    float east;
    float south;
    float north;
  };
  // A cell of a node: a row's id (in a leaf) or a node's, and its box.
  struct Cell {
    std::uint32_t id;
    Box box;
  };

  void Add(const GeoBox& box);
  std::size_t Count() const { return cells_.size(); }
  std::vector<Cell> Take() { return std::move(cells_); }

 private:
  std::vector<Cell> cells_;
};

// Fills the empty R-tree `rtree` (a virtual table of SQLite's R-tree module,
// id, minx, maxx, miny, maxy) with `boxes` at once: the tree is packed
// (sort-tile-recursive) and its node, row and parent tables are written
// directly, as GDAL's GeoPackage driver does, which is several times as
// quick as inserting the rows one by one through the module. False on
// failure, which the database keeps.
bool BulkLoadRtree(SqliteDatabase& database, const std::string& rtree, RtreeBoxes boxes);

}  // namespace globetile
