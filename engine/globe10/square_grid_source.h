#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/globe10/square_cut.h"
#include "engine/seams/grid_value_source.h"

namespace globetile {

// A one-degree tile held in memory, cut from a GLOBE 1.0 file, as the pass's
// source: it yields exactly what the tile file written from it would.
class SquareGridSource : public GridValueSource {
 public:
  explicit SquareGridSource(const CutTile& tile) : grid_(tile.grid), values_(tile.values) {}

  const GridDescription& Grid() const override { return grid_; }
  void ReadValues(std::span<std::int16_t> values) override;
  std::string Failure() const override { return {}; }

 private:
  GridDescription grid_;
  std::span<const std::int16_t> values_;
  std::size_t position_ = 0;
};

}  // namespace globetile
