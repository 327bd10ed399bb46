#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pass/conversion_settings.h"
#include "engine/tile/tile_grid.h"

namespace globetile::fuzz {

// The texts that the lines of a pair must hold, formed here with C's printf
// from the output format's rules, apart from the engine's own number text
// and writer, so that a fault in either shows as a difference.

// The discrete kind as the name rules store it, read here apart from the
// engine's table of kinds.
inline constexpr std::string_view kDiscreteText = ".SW";

// A sign position (a space or "-"), then a whole number without a point, or
// any other in plain decimal notation rounded to 15 significant digits,
// without trailing zeros.
std::string ReferenceNumberText(double number);

// The text of each line of the tile's grid, west to east and north to
// south, from the format's formulas: for cells the column and row edges,
// each worked out afresh from its index; for nodes the node positions,
// summed step by step. Formed once per line set and kept for the run.
using LineTexts = std::vector<std::string>;
struct GridLineTexts {
  const LineTexts& longitudes;
  const LineTexts& latitudes;
};
GridLineTexts ReferenceGridLineTexts(const ConversionSettings& settings,
                                     const GridDescription& grid);

// Forms every text that the functions here give, for tiles anywhere and of
// any kind, ahead of the first input: formed as inputs came, each new one
// grew the memory kept, and libFuzzer looks for a leak after every input
// that does so.
void FormEveryReferenceText();

// The seven lines before the objects, without their CR LF.
std::array<std::string_view, 7> MifHeaderLines(std::string_view kind);

// The style lines of an object of `value` with their CR LF: PEN and BRUSH
// for a cell, SYMBOL for a node.
const std::string& CellStyleLines(std::int16_t value);
const std::string& NodeStyleLines(std::int16_t value);

// The .mid line of `value` with its CR LF.
const std::string& AttributeLine(std::int16_t value);

}  // namespace globetile::fuzz
