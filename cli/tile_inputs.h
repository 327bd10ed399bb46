#pragma once

#include <string>
#include <vector>

#include "mif/output_names.h"
#include "pass/conversion_settings.h"

namespace globetile::cli {

// One tile to convert, or an input that cannot be converted and why.
struct TileJob {
  std::string path;     // as the user gave it, or the folder joined with the name
  std::string problem;  // empty when the tile is to be converted
  ConversionSettings settings;
  OutputNames outputNames;
};

// The options every tile shares.
struct BatchOptions {
  bool fuseEqualCells = false;
  bool allValues = false;
  std::string destinationDirectory;
};

// One job per named tile, in the order given; a folder contributes its tiles
// sorted by name. A second input that would write the same pair as an earlier
// one gets a problem instead, so nothing is overwritten within one run.
std::vector<TileJob> ExpandInputs(const std::vector<std::string>& inputs,
                                  const BatchOptions& options);

}  // namespace globetile::cli
