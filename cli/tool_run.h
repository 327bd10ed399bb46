#pragma once

#include "cli/command_line.h"

namespace globetile::cli {

// The whole run of one of the tools: reads the command line, does the jobs
// and reports them. Returns the exit status.
int RunTool(Tool tool, int argc, char** argv);

}  // namespace globetile::cli
