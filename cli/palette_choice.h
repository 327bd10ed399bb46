#pragma once

#include <memory>
#include <string>

#include "engine/colour/value_colours.h"

namespace globetile::cli {

struct PaletteChoice {
  std::shared_ptr<const ValueColours> colours;
  std::shared_ptr<const ColourTable> table;  // what the colours come from
  std::string problem;                       // names the file, and the line where there is one
};

// The colours of --palette: the name of a palette shipped with the tools
// (share/globetile/palettes beside their bin/, or, in the build folder,
// where the package's files are staged) is that palette, even where the
// current folder holds a file of that name, which is written as a path
// ("./hypsometric"); anything else is a colour table's file.
PaletteChoice ChoosePalette(const std::string& fileOrName);

}  // namespace globetile::cli
