// The jobs of a merged pair take their turns in order: a job that ran short
// of descriptors once its room was claimed tries again without claiming a
// second time, and a job waiting for a turn that does not come gives up when
// the run is asked to stop.
#include "cli/job_work.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/input_file.h"
#include "engine/mif/mif_pair_format.h"
#include "generated_tile.h"
#include "tile_fixture.h"

namespace globetile::cli {
namespace {

using globetile::testing::FileBytes;
using globetile::testing::GridOfTile;
using globetile::testing::Lines;
using globetile::testing::TemporaryFolder;
using globetile::testing::WriteGeneratedTile;
using ::testing::HasSubstr;

// Far longer than a tile of these takes, even under a sanitizer.
constexpr auto kLongestJob = std::chrono::seconds(20);

// Two tiles merged into m in one worker's order.
CommandLine MergeOfTwoTiles(const TemporaryFolder& source, const TemporaryFolder& destination) {
  std::vector<std::string> arguments{"-j", "1", "--merge", "m", "-o", destination.Path().string()};
  for (const char* name : {"E006N45.AVG", "E007N45.AVG"}) {
    arguments.push_back(WriteGeneratedTile(source.Path(), name, [](int row, int column) {
                          return static_cast<std::int16_t>(100 + row + column);
                        }).string());
  }
  return *ParseCommandLine(Tool::kConvert, arguments).commandLine;
}

class MergedJobTest : public ::testing::Test {
 protected:
  // Job `index`'s outcome, or none where the job still runs after
  // kLongestJob: the run is then asked to stop, which ends any wait.
  std::optional<TileOutcome> RunJob(std::size_t index) {
    std::packaged_task<TileOutcome()> job([this, index] { return work_(index); });
    std::future<TileOutcome> outcome = job.get_future();
    const std::jthread worker(std::move(job));
    if (outcome.wait_for(kLongestJob) == std::future_status::ready) return outcome.get();
    stop_ = true;
    return std::nullopt;
  }

  MergeRequest MergeOfBoth() {
    MergeRequest request;
    request.name = commandLine_.plan.mergeName;
    request.folder = destination_.Path().string();
    request.jobs = {inputs_.jobs[0].tile, inputs_.jobs[1].tile};
    request.stopRequested = [this] { return stop_.load(); };
    return request;
  }

  TemporaryFolder source_;
  TemporaryFolder destination_;
  CommandLine commandLine_ = MergeOfTwoTiles(source_, destination_);
  ExpandedInputs inputs_ = ExpandInputs(commandLine_);
  std::atomic<bool> stop_{false};
  SquareFeed feed_{inputs_, [this] { return stop_.load(); }};
  UnverifiedReplacements replacements_{destination_.Path().string(), inputs_};
  std::unique_ptr<MergedOutput> merged_ = MifPair().Merged(MergeOfBoth());
  MergedShapes shapes_{inputs_.jobs, false};
  JobWork work_{commandLine_, inputs_, feed_, replacements_, merged_.get(), shapes_};
};

// The tile's second read, once its room is claimed, finds no descriptor
// left; it is read again, into the same room, and the next job takes its
// turn after it: the pair is whole.
TEST_F(MergedJobTest, AJobShortOfDescriptorsAfterItsClaimTriesAgainWithoutClaimingTwice) {
  const std::string& tile = inputs_.jobs[0].label;
  int opens = 0;
  SetInputOpenHook([&](const std::string& path) {
    return path.ends_with("E006N45.AVG") && ++opens == 2 ? EMFILE : 0;
  });
  const std::optional<TileOutcome> first = RunJob(0);
  const std::optional<TileOutcome> second = RunJob(1);
  SetInputOpenHook({});
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->converted) << tile << ": " << first->failure;
  EXPECT_TRUE(second->converted) << second->failure;
  EXPECT_EQ(opens, 3);  // counted, failed, written
  const std::vector<MergedOutcome> outcomes = merged_->Commit("", {});
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].Written()) << outcomes[0].failure;
  const GridDescription grid = GridOfTile("E006N45.AVG");
  EXPECT_EQ(Lines(FileBytes(destination_.Path() / "ma.mid")).size(),
            static_cast<std::size_t>(2 * grid.ValueCount()));
}

// The job before it never ends its turn here: only the stop ends the wait,
// and the job counts as not started.
TEST_F(MergedJobTest, AJobWaitingForItsTurnGivesUpWhenTheRunIsAskedToStop) {
  std::packaged_task<TileOutcome()> job([this] { return work_(1); });
  std::future<TileOutcome> outcome = job.get_future();
  std::jthread worker(std::move(job));
  EXPECT_EQ(outcome.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  stop_ = true;
  ASSERT_EQ(outcome.wait_for(kLongestJob), std::future_status::ready);
  const TileOutcome stopped = outcome.get();
  EXPECT_TRUE(stopped.skipped);
  EXPECT_FALSE(stopped.converted);
  const std::vector<MergedOutcome> outcomes = merged_->Commit("", {});
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_THAT(outcomes[0].failure, HasSubstr("the run was stopped"));
}

}  // namespace
}  // namespace globetile::cli
