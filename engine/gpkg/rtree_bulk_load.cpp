#include "engine/gpkg/rtree_bulk_load.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace globetile {

namespace {

using Box = RtreeBoxes::Box;
using Cell = RtreeBoxes::Cell;

// A double as a float no greater (`down`) or no less than it.
float Rounded(double value, bool down) {
  const auto rounded = static_cast<float>(value);
  const double back = rounded;
  if (down && back > value) return std::nextafter(rounded, -std::numeric_limits<float>::infinity());
  if (!down && back < value) return std::nextafter(rounded, std::numeric_limits<float>::infinity());
  return rounded;
}

Box Union(const Box& a, const Box& b) {
  return {std::min(a.west, b.west), std::max(a.east, b.east), std::min(a.south, b.south),
          std::max(a.north, b.north)};
}

// The nodes of one level, each a run of `cells`.
struct Level {
  std::vector<Cell> cells;
  std::vector<std::size_t> nodeStarts;  // and cells.size() at the end
  std::size_t NodeCount() const { return nodeStarts.size() - 1; }
};

double CentreX(const Box& box) { return (double{box.west} + box.east) / 2; }
double CentreY(const Box& box) { return (double{box.south} + box.north) / 2; }

// Sort-tile-recursive: the cells in vertical slices of whole nodes by their
// centres' longitude, each slice by latitude, then cut into nodes.
Level Pack(std::vector<Cell> cells, std::size_t capacity) {
  const std::size_t nodeCount = (cells.size() + capacity - 1) / capacity;
  const auto sliceCount = static_cast<std::size_t>(std::ceil(std::sqrt(double(nodeCount))));
  const std::size_t sliceSize = ((nodeCount + sliceCount - 1) / sliceCount) * capacity;
  std::sort(cells.begin(), cells.end(),
            [](const Cell& a, const Cell& b) { return CentreX(a.box) < CentreX(b.box); });
  for (std::size_t start = 0; start < cells.size(); start += sliceSize) {
    const auto end =
        cells.begin() + static_cast<std::ptrdiff_t>(std::min(start + sliceSize, cells.size()));
    std::sort(cells.begin() + static_cast<std::ptrdiff_t>(start), end,
              [](const Cell& a, const Cell& b) { return CentreY(a.box) < CentreY(b.box); });
  }
  Level level{std::move(cells), {}};
  for (std::size_t start = 0; start < level.cells.size(); start += capacity) {
    level.nodeStarts.push_back(start);
  }
  level.nodeStarts.push_back(level.cells.size());
  return level;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int byteCount) {
  for (int byte = byteCount - 1; byte >= 0; --byte) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
  }
}

// A node as the module stores it: the tree's depth (the root's only), the
// number of cells, then each cell's id and box, big-endian, padded with
// zeros to the node size.
std::vector<std::uint8_t> NodeData(std::span<const Cell> cells, std::uint16_t depth,
                                   std::size_t nodeSize) {
  std::vector<std::uint8_t> data;
  data.reserve(nodeSize);
  PutBigEndian(data, depth, 2);
  PutBigEndian(data, cells.size(), 2);
  for (const Cell& cell : cells) {
    PutBigEndian(data, static_cast<std::uint64_t>(cell.id), 8);
    for (const float edge : {cell.box.west, cell.box.east, cell.box.south, cell.box.north}) {
      PutBigEndian(data, std::bit_cast<std::uint32_t>(edge), 4);
    }
  }
  data.resize(nodeSize, 0);
  return data;
}

// Writes the tree from its levels, leaves first: node numbers are given
// from the top, the root being 1 as the module requires.
class TreeWriter {
 public:
  TreeWriter(SqliteDatabase& database, const std::string& rtree, std::size_t nodeSize)
      : nodeSize_(nodeSize),
        node_(database, "INSERT OR REPLACE INTO " + QuotedIdentifier(rtree + "_node") +
                            " (nodeno, data) VALUES (?, ?)"),
        row_(database, "INSERT INTO " + QuotedIdentifier(rtree + "_rowid") +
                           " (rowid, nodeno) VALUES (?, ?)"),
        parent_(database, "INSERT INTO " + QuotedIdentifier(rtree + "_parent") +
                              " (nodeno, parentnode) VALUES (?, ?)") {}

  bool Write(std::vector<Level>& levels);

 private:
  bool WriteNode(std::int64_t number, std::span<const Cell> cells, std::uint16_t depth) {
    const std::vector<std::uint8_t> data = NodeData(cells, depth, nodeSize_);
    node_.Bind(1, number);
    node_.Bind(2, std::span<const std::uint8_t>(data));
    return node_.Run();
  }

  std::size_t nodeSize_;
  SqliteStatement node_;
  SqliteStatement row_;
  SqliteStatement parent_;
};

bool TreeWriter::Write(std::vector<Level>& levels) {
  // The first node number of each level, from the root's level down.
  std::vector<std::int64_t> firstNumber(levels.size());
  std::int64_t next = 1;
  for (std::size_t level = levels.size(); level-- > 0;) {
    firstNumber[level] = next;
    next += static_cast<std::int64_t>(levels[level].NodeCount());
  }
  const auto depth = static_cast<std::uint16_t>(levels.size() - 1);
  std::vector<std::uint32_t> leafOfRow(levels.front().cells.size() + 1);
  for (std::size_t level = 0; level < levels.size(); ++level) {
    Level& nodes = levels[level];
    for (std::size_t node = 0; node < nodes.NodeCount(); ++node) {
      const std::int64_t number = firstNumber[level] + static_cast<std::int64_t>(node);
      std::span<Cell> cells(nodes.cells.data() + nodes.nodeStarts[node],
                            nodes.nodeStarts[node + 1] - nodes.nodeStarts[node]);
      // The level below numbered its nodes by their place in it.
      if (level > 0) {
        for (Cell& cell : cells) {
          cell.id += static_cast<std::uint32_t>(firstNumber[level - 1]);
          parent_.Bind(1, std::int64_t{cell.id});
          parent_.Bind(2, number);
          if (!parent_.Run()) return false;
        }
      } else {
        for (const Cell& cell : cells) leafOfRow[cell.id] = static_cast<std::uint32_t>(number);
      }
      if (!WriteNode(number, cells, level + 1 == levels.size() ? depth : 0)) return false;
    }
  }
  // In the rows' order, each appended at the end of the table's B-tree:
  // in the leaves' order they went all over it, which took as long as the
  // rows of the table itself.
  for (std::size_t row = 1; row < leafOfRow.size(); ++row) {
    row_.Bind(1, static_cast<std::int64_t>(row));
    row_.Bind(2, std::int64_t{leafOfRow[row]});
    if (!row_.Run()) return false;
  }
  return true;
}

std::size_t NodeSize(SqliteDatabase& database, const std::string& rtree) {
  SqliteStatement size(database, "SELECT length(data) FROM " + QuotedIdentifier(rtree + "_node") +
                                     " WHERE nodeno = 1");
  return size.NextRow() ? static_cast<std::size_t>(size.Column(0)) : 0;
}

// A cell: an id, then four 32-bit coordinates.
constexpr std::size_t kCellBytes = 8 + 4 * 4;

}  // namespace

void RtreeBoxes::Add(const GeoBox& box) {
  const auto id = static_cast<std::uint32_t>(cells_.size() + 1);
  cells_.push_back({id,
                    {Rounded(box.west, true), Rounded(box.east, false), Rounded(box.south, true),
                     Rounded(box.north, false)}});
}

bool BulkLoadRtree(SqliteDatabase& database, const std::string& rtree, RtreeBoxes boxes) {
  const std::size_t nodeSize = NodeSize(database, rtree);
  if (database.Failed()) return false;
  if (boxes.Count() == 0) return true;
  const std::size_t capacity = (nodeSize - 4) / kCellBytes;
  std::vector<Level> levels;
  levels.push_back(Pack(boxes.Take(), capacity));
  while (levels.back().NodeCount() > 1) {
    const Level& below = levels.back();
    std::vector<Cell> parents;
    for (std::size_t node = 0; node < below.NodeCount(); ++node) {
      Box box = below.cells[below.nodeStarts[node]].box;
      for (std::size_t cell = below.nodeStarts[node]; cell < below.nodeStarts[node + 1]; ++cell) {
        box = Union(box, below.cells[cell].box);
      }
      parents.push_back({static_cast<std::uint32_t>(node), box});
    }
    levels.push_back(Pack(std::move(parents), capacity));
  }
  return TreeWriter(database, rtree, nodeSize).Write(levels);
}

}  // namespace globetile
