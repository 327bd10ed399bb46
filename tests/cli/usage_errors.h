#pragma once

#include <string>
#include <vector>

namespace globetile::testing {

// Options that make a usage error, and what its message must say.
struct UsageCase {
  std::vector<std::string> options;
  std::string problem;
};

// Runs `tool` with each case's options and a tile's name: each must exit
// with 2, its standard error saying the problem.
void ExpectUsageErrors(const std::string& tool, const std::vector<UsageCase>& cases);

}  // namespace globetile::testing
