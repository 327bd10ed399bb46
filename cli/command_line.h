#pragma once

#include <optional>
#include <string>
#include <vector>

namespace globetile::cli {

// What the user asked for on the command line.
struct CommandLine {
  bool fuseEqualCells = false;
  bool allValues = false;
  bool quiet = false;
  bool showHelp = false;
  bool showVersion = false;
  std::string destinationDirectory = ".";
  unsigned workerCount = 0;  // 0: one per core
  std::vector<std::string> inputs;
};

// Either the command line or the reason it is unusable.
struct ParsedCommandLine {
  std::optional<CommandLine> commandLine;
  std::string usageError;
};

// `arguments` excludes the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();

}  // namespace globetile::cli
