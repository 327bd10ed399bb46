// Turns in the run's order: jobs that reach their turns in any order take
// them in theirs, and a wait for a turn that does not come ends on a stop.
#include "engine/merge/run_order_turns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace globetile {
namespace {

TEST(RunOrderTurns, JobsStartedLastFirstTakeTheirTurnsInOrder) {
  constexpr std::size_t kJobs = 40;  // more than the turns' wake-ups, which positions share
  RunOrderTurns turns(kJobs, {});
  std::mutex taken;
  std::vector<std::size_t> order;
  {
    std::vector<std::jthread> jobs;
    for (std::size_t position = kJobs; position-- > 0;) {
      jobs.emplace_back([&, position] {
        const std::optional<RunOrderTurns::Turn> turn = turns.Take(position);
        ASSERT_TRUE(turn);
        const std::lock_guard guard(taken);
        order.push_back(position);
      });
    }
  }
  std::vector<std::size_t> expected(kJobs);
  for (std::size_t position = 0; position < kJobs; ++position) expected[position] = position;
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(turns.AllEnded());
  EXPECT_FALSE(turns.Take(3)) << "a turn taken twice";
}

TEST(RunOrderTurns, AWaitForATurnThatDoesNotComeEndsOnAStop) {
  std::atomic<bool> stop{false};
  RunOrderTurns turns(2, [&] { return stop.load(); });
  std::atomic<bool> gaveUp{false};
  std::jthread second([&] { gaveUp = !turns.Take(1); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(gaveUp) << "the second turn came before the first";
  stop = true;
  second.join();
  EXPECT_TRUE(gaveUp);
  EXPECT_FALSE(turns.Ended(1));
  EXPECT_FALSE(turns.AllEnded());
}

}  // namespace
}  // namespace globetile
