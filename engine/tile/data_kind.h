#pragma once

#include <string_view>

namespace globetile {

// The kind of a tile is held as text: the upper-case last three characters of
// its file name. Comparisons are exact and case-sensitive.
using DataKind = std::string_view;

inline constexpr DataKind kAverageKind = "AVG";
inline constexpr DataKind kMinimumKind = "MIN";
inline constexpr DataKind kMaximumKind = "MAX";
inline constexpr DataKind kDiscreteKind = ".SW";  // grid nodes, not cells

inline bool IsKnownDataKind(std::string_view kind) {
  return kind == kAverageKind || kind == kMinimumKind || kind == kMaximumKind ||
         kind == kDiscreteKind;
}

inline bool IsNodeKind(std::string_view kind) { return kind == kDiscreteKind; }

}  // namespace globetile
