#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/colour/colour_table.h"

namespace globetile {

// The breaks between elevation bands, ascending, or why the text that was
// to give them cannot.
struct ParsedBreaks {
  std::vector<double> breaks;
  std::string problem;
};

// The interval the bands take when no levels are asked for.
inline constexpr double kDefaultBandInterval = 100;

// The most breaks that may fall within the 16-bit range of the values.
inline constexpr long kMostBreaks = 100000;

// A break at every multiple of `interval` metres, as --interval gives them
// (`option` names it in problems).
ParsedBreaks BreaksEvery(std::string_view intervalText, std::string_view option = "--interval");
ParsedBreaks BreaksEvery(double interval);

// The levels of --levels: numbers separated by commas, ascending.
ParsedBreaks BreaksListed(std::string_view levelsText);

// The elevations of a colour table's entries, those less than 0.01 m
// apart one break, so that gdaldem's step ("10 red", "10.001 green") is one
// break at 10.
std::vector<double> BreaksOfPalette(const ColourTable& table);

}  // namespace globetile
