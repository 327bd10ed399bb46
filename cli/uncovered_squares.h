#pragma once

#include <string>
#include <vector>

#include "cli/square_choice.h"
#include "engine/globe10/globe10_file_name.h"

namespace globetile::cli {

// The squares of `boxes` that none of the GLOBE 1.0 files in `given` holds,
// named by the file that would hold them, one text per box and file:
// "--squares E004N49:E006N50: E005N50 to E006N50 lie in c10g, which was not
// given" (or "was not found"
// when a file of that letter was named but is not there). A box that no file
// reaches at all is refused before the run and not named here.
std::vector<std::string> UncoveredSquares(const std::vector<SquareBox>& boxes,
                                          const std::vector<Globe10FileName>& given,
                                          const std::vector<Globe10FileName>& notFound);

}  // namespace globetile::cli
