#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/globe10/square_file.h"
#include "engine/pass/conversion_pass.h"

namespace globetile {

// Converts one square of a file of squares straight from the file into the
// plan's files in its destination, as ConvertTile does for a tile.
// The file is read to its end once the output is written; where that shows
// damage its checksum covers, the output is taken back for the earlier one
// it replaced, if a whole one stood, and the report's warning says so as the
// command-line tools do.
ConversionReport ConvertSquareInFile(const SquareInFile& square, const RunPlan& plan,
                                     const StatusHook& statusHook);

// "1 pair", "2 pairs".
std::string Counted(std::size_t count, const std::string& kind);

// What was written from a file found damaged before the damage showed, or
// read short of memory before memory ran out (`happened`), with `kind` the
// name of one ("pair", "tile"): those that replaced earlier ones were undone,
// the others cannot be vouched for.
inline constexpr std::string_view kDamageShowed = "the damage showed";
inline constexpr std::string_view kMemoryRanOut = "memory ran out";
std::string WrittenBeforeTheDamage(std::size_t written, std::size_t putBack,
                                   const std::string& kind, std::string_view happened);

}  // namespace globetile
