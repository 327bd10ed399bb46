#pragma once

#include <string>
#include <vector>

#include "cli/square_choice.h"
#include "engine/globe10/globe10_file_name.h"
#include "engine/tile/tile_name.h"

namespace globetile::cli {

// The squares of `choices` that none of the GLOBE 1.0 files in `given` holds,
// named by the file that would hold them, one text per choice and file:
// "--squares E004N49:E006N50: E005N50 to E006N50 lie in c10g, which was not
// given" (or "was not found"
// when a file of that letter was named but is not there). A choice that no
// file reaches at all is refused before the run and not named here.
std::vector<std::string> UncoveredSquares(const std::vector<SquareChoice>& choices,
                                          const std::vector<Globe10FileName>& given,
                                          const std::vector<Globe10FileName>& notFound);

// For each kind among `tiles` (tiles given, not squares of GLOBE 1.0 files),
// the squares of `choice` that no tile of that kind holds, named as tiles:
// "--box 5.73,49.44,6.53,50.19: the tile E005N50.AVG was not given".
std::vector<std::string> MissingTiles(const SquareChoice& choice,
                                      const std::vector<TileName>& tiles);

}  // namespace globetile::cli
