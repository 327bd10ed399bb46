#pragma once

#include <memory>
#include <string>

#include "engine/colour/value_colours.h"

namespace globetile::cli {

struct PaletteChoice {
  std::shared_ptr<const ValueColours> colours;
  std::string problem;  // names the file, and the line where there is one
};

// The colours of --palette: an existing file is read as a colour table,
// anything else is looked up by name among the palettes shipped with the
// tools (share/globetile/palettes beside their bin/, or, in the build
// folder, where the package's files are staged).
PaletteChoice ChoosePalette(const std::string& fileOrName);

}  // namespace globetile::cli
