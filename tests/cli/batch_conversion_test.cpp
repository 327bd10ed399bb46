// Memory that runs out in a job where nothing in it catches the failure
// fails that job alone, on a worker's thread as on the calling one: the
// process goes on and every job is reported.
#include "cli/batch_conversion.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace globetile::cli {
namespace {

TEST(Batch, JobThatRunsOutOfMemoryFailsAloneOnEveryThread) {
  for (const unsigned workers : {1u, 3u}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    std::vector<std::string> reported(6);
    BatchListener listener;
    listener.reportInOrder = [&](std::size_t job, const TileOutcome& outcome) {
      reported[job] = outcome.converted ? "converted" : outcome.failure;
    };
    RunBatch(
        reported.size(), workers,
        [](std::size_t job) {
          if (job % 2 == 1) throw std::bad_alloc();
          TileOutcome outcome;
          outcome.converted = true;
          return outcome;
        },
        listener);
    EXPECT_EQ(reported, (std::vector<std::string>{"converted", "Out of memory", "converted",
                                                  "Out of memory", "converted", "Out of memory"}));
  }
}

}  // namespace
}  // namespace globetile::cli
