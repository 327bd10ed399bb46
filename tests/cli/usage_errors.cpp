/*
 * Runs the tool once per case through RunProgram, recording mismatches without stopping, so the
 * later cases still run.
 */
#include "usage_errors.h"

#include <gtest/gtest.h>

#include "program_run.h"
#include "tile_fixture.h"

namespace globetile::testing {

void ExpectUsageErrors(const std::string& tool, const std::vector<UsageCase>& cases) {
  TemporaryFolder folder;
  for (const UsageCase& test : cases) {
    std::vector<std::string> arguments = test.options;
    arguments.push_back("E006N45.AVG");
    const ProgramRun run = RunProgram(tool, arguments, folder.Path());
    // Each case needs at least one option, since back() on an empty vector is undefined.
    EXPECT_EQ(run.exitStatus, 2) << test.options.back();
    EXPECT_NE(run.standardError.find(test.problem), std::string::npos) << run.standardError;
  }
}

}  // namespace globetile::testing
