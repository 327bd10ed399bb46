#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace globetile {

// What a tile holds: the average, minimum or maximum elevation of each grid
// cell, or the discrete elevations at the grid nodes (the cell corners).
enum class TileKind { kAverage, kMinimum, kMaximum, kDiscrete };

// Everything that differs between the kinds. Every rule that depends on the
// kind reads it here, so a kind is added or changed in this table alone.
struct TileKindFacts {
  TileKind kind;
  // The last three characters of a tile's name in upper case, as the
  // windows' record holds the kind: the discrete kind keeps its dot.
  std::string_view nameEnd;
  // How the strict form of a tile's name ends: ".AVG", ".SW".
  std::string_view suffix;
  // The word that names the kind on the command line.
  std::string_view word;
  // Values at grid nodes rather than in cells: one more row and column, and
  // points instead of rectangles. GLOBE 1.0 has none of these.
  bool nodes;
};

inline constexpr std::array<TileKindFacts, 4> kTileKinds = {{
    {TileKind::kAverage, "AVG", ".AVG", "avg", false},
    {TileKind::kMinimum, "MIN", ".MIN", "min", false},
    {TileKind::kMaximum, "MAX", ".MAX", "max", false},
    {TileKind::kDiscrete, ".SW", ".SW", "sw", true},
}};

constexpr const TileKindFacts& FactsOf(TileKind kind) {
  return kTileKinds[static_cast<std::size_t>(kind)];
}

inline bool IsNodeKind(TileKind kind) { return FactsOf(kind).nodes; }

// The kind whose nameEnd is `nameEnd`, exactly (upper case); nothing for any
// other text.
std::optional<TileKind> KindOfNameEnd(std::string_view nameEnd);

// The kind a name's last three characters in upper case (`nameEnd`) give,
// where the name rules were not asked: a text that names none is read as
// the average, the kind a record or a name gives when it says nothing.
TileKind KindOfNameEndOrAverage(std::string_view nameEnd);

// The kind whose suffix `suffix` is, letters in any case.
std::optional<TileKind> KindOfSuffix(std::string_view suffix);

// The kind that `word` names, letters in any case.
std::optional<TileKind> KindOfWord(std::string_view word);

}  // namespace globetile
