/*
 * Hands the command line to RunTool as the cutting tool.
 */
#include "cli/tool_run.h"

int main(int argc, char** argv) {
  return globetile::cli::RunTool(globetile::cli::Tool::kCut, argc, argv);
}
