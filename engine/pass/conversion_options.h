#pragma once

namespace globetile {

// How tiles are converted, whatever the tile and wherever it goes: one value
// serves a whole run. A plain aggregate, so that an option is one field here
// and is set by name where a run begins.
struct ConversionOptions {
  bool fuseEqualCells = false;     // runs of equal cells become one rectangle
  bool aboveSeaLevelOnly = false;  // values at or below sea level produce no object
};

}  // namespace globetile
