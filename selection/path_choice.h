#pragma once

#include <string>

#include "engine/pass/conversion_settings.h"

namespace globetile {

// What a path given from outside the windows (the command line, a file
// dropped on File selection) chooses there: a tile, opened in its folder and
// selected; a GLOBE 1.0 file, opened as its folder of squares; one of its
// squares ("g10g.gz/E006N45.AVG"), selected in it; or a folder, opened.
struct PathChoice {
  std::string folder;        // a folder or a file of squares; empty on failure
  std::string tileFileName;  // the entry to select in it; empty for none
  std::string failure;       // why the path chooses nothing
};

PathChoice ChoiceOfPath(const std::string& path);

// Makes the choice of `path` the remembered one, where File selection opens;
// returns why there is none, leaving `settings` as they were.
std::string RememberChoiceOfPath(const std::string& path, ConversionSettings& settings);

}  // namespace globetile
