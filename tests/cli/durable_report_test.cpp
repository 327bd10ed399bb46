// The report of --sync: no line goes out before the sync that covers its
// files, lines keep the job order, a failed sync is said before the lines
// it leaves unprotected.
#include "cli/durable_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tile_fixture.h"

namespace globetile::cli {
namespace {

using globetile::testing::TemporaryFolder;

// What the report did, in order: "job N" for a line, the failure's text.
class RecordedReport {
 public:
  // The one-hour default keeps the interval from running out during a test, so a test that wants
  // CatchUp to sync passes zero. The callbacks capture `this`, so the object has to stay where it
  // was built.
  explicit RecordedReport(const std::optional<std::string>& folderToSync,
                          std::chrono::steady_clock::duration syncInterval = std::chrono::hours(1))
      : report_(
            folderToSync,
            [this](std::size_t jobIndex, const TileOutcome&) {
              events_.push_back("job " + std::to_string(jobIndex));
            },
            [this](const std::string& failure) { events_.push_back(failure); }, syncInterval) {}

  DurableReport& Report() { return report_; }
  // What happened since the last call.
  std::vector<std::string> Events() { return std::exchange(events_, {}); }

 private:
  // Declared ahead of `report_`, so it is built first and destroyed last: the callbacks held by
  // the report append to it.
  std::vector<std::string> events_;
  DurableReport report_;
};

TEST(DurableReport, WithoutSyncEveryOutcomeGoesOutAtOnce) {
  RecordedReport recorded(std::nullopt);
  recorded.Report().Add(0, {});
  recorded.Report().Add(1, {});
  EXPECT_EQ(recorded.Events(), (std::vector<std::string>{"job 0", "job 1"}));
  recorded.Report().Finish();
  EXPECT_TRUE(recorded.Events().empty());
  EXPECT_TRUE(recorded.Report().AllSynced());
}

TEST(DurableReport, OutcomesWaitForASyncAndGoOutInOrderAfterIt) {
  const TemporaryFolder folder;
  RecordedReport recorded(folder.Text());
  DurableReport& report = recorded.Report();
  report.Add(0, {});
  report.Add(1, {});
  // The default interval is far from over, so CatchUp leaves both lines held; Finish releases them
  // without waiting for it.
  report.CatchUp();
  EXPECT_TRUE(recorded.Events().empty()) << "no sync yet within the interval";
  report.Finish();
  EXPECT_EQ(recorded.Events(), (std::vector<std::string>{"job 0", "job 1"}));
  // A second Finish has nothing left to release and must not repeat the two lines.
  report.Finish();
  EXPECT_TRUE(recorded.Events().empty());
  EXPECT_TRUE(report.AllSynced());
}

TEST(DurableReport, OnceTheIntervalHasPassedWhatIsHeldGoesOut) {
  const TemporaryFolder folder;
  RecordedReport recorded(folder.Text(), std::chrono::steady_clock::duration::zero());
  DurableReport& report = recorded.Report();
  report.Add(0, {});
  // Add alone releases nothing even with an interval of zero; the sync comes with CatchUp.
  EXPECT_TRUE(recorded.Events().empty());
  report.CatchUp();
  EXPECT_EQ(recorded.Events(), std::vector<std::string>{"job 0"});
  report.Add(1, {});
  report.Add(2, {});
  report.CatchUp();
  EXPECT_EQ(recorded.Events(), (std::vector<std::string>{"job 1", "job 2"}));
}

TEST(DurableReport, FailedSyncIsSaidOnceBeforeTheLinesItLeftUnprotected) {
  const TemporaryFolder parent;
  // This folder is not created, so the sync fails with the system's text for a missing path.
  const std::string missing = (parent.Path() / "missing").string();
  RecordedReport recorded(missing);
  DurableReport& report = recorded.Report();
  report.Add(0, {});
  report.Finish();
  EXPECT_EQ(
      recorded.Events(),
      (std::vector<std::string>{
          "Cannot sync the file system of " + missing + ": No such file or directory", "job 0"}));
  // The folder is still missing, yet the second Finish gives just the line: the failure is told
  // once, while AllSynced stays false.
  report.Add(1, {});
  report.Finish();
  EXPECT_EQ(recorded.Events(), std::vector<std::string>{"job 1"});
  EXPECT_FALSE(report.AllSynced());
}

}  // namespace
}  // namespace globetile::cli
