// The pass against an output format of the test's own: what it asks of a
// format, in which order, and what it leaves undone when a step fails.
#include "engine/output/output_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/pass/conversion_pass.h"
#include "tile_fixture.h"

namespace globetile {
namespace {

using testing::TemporaryFolder;

// Which step of the format fails, if any, and what the pass asked of it.
struct FormatLog {
  // Compared with each step's own name, so "" matches none and every step succeeds.
  std::string failingStep;  // "open", "finish", "commit" or ""
  std::vector<std::string> steps;
  int cells = 0;
  int nodes = 0;
  int polygons = 0;
  int lines = 0;
};

// Objects are only counted, as one log entry for each would swamp the steps. UseLines is logged as
// a step, which shows that the edges arrive after the output is opened and before it is finished.
class LoggingSink : public ObjectSink {
 public:
  explicit LoggingSink(FormatLog& log) : log_(log) {}
  void UseLines(const GridLines&) override { log_.steps.push_back("lines"); }
  void WriteCellObject(int, int, int, std::int16_t) override { ++log_.cells; }
  void WriteNodeObject(int, int, std::int16_t) override { ++log_.nodes; }
  void WritePolygonObject(const ShapeObject&) override { ++log_.polygons; }
  void WriteLineObject(const LineObject&) override { ++log_.lines; }

 private:
  FormatLog& log_;
};

// The output owns its sink, and both write to the one log that the test holds, so the log has to
// outlive them.
class LoggingOutput : public PendingOutput {
 public:
  explicit LoggingOutput(FormatLog& log) : log_(log), sink_(log) {}
  ObjectSink& Sink() override { return sink_; }
  std::string Finish() override { return Step("finish"); }
  std::string Commit(KeptFolder*, KeptGroup&, const std::vector<PendingOutputFile*>&) override {
    return Step("commit");
  }

 private:
  // The step is recorded before its result is chosen, so a failing step is still the last entry in
  // the log. An empty text means success: with failingStep "finish", Finish gives "finish failed"
  // and a later Commit would give "".
  std::string Step(const std::string& step) {
    log_.steps.push_back(step);
    return log_.failingStep == step ? step + " failed" : "";
  }

  FormatLog& log_;
  LoggingSink sink_;
};

class LoggingFormat : public OutputFormat {
 public:
  explicit LoggingFormat(FormatLog& log) : log_(log) {}
  // Asking for the names leaves no entry in the log, so the expected steps do not depend on how
  // often the pass does it.
  std::vector<std::string> FileNames(const TileName& tile) const override {
    return {tile.fileName + ".log"};
  }
  std::unique_ptr<PendingOutput> Open(const TileName&, const GridDescription&,
                                      const std::filesystem::path&,
                                      std::string& failure) const override {
    log_.steps.push_back("open");
    // A failed open is told by a null output together with the text in failure; the other steps
    // return their text instead.
    if (log_.failingStep == "open") {
      failure = "open failed";
      return nullptr;
    }
    return std::make_unique<LoggingOutput>(log_);
  }

 private:
  // Being a reference, it lets the const methods above add to the log.
  FormatLog& log_;
};

// Every value `value`; fails with `failure` once read, when it is not empty.
class EvenSource : public GridValueSource {
 public:
  EvenSource(const GridDescription& grid, std::int16_t value, std::string failure)
      : grid_(grid), value_(value), failure_(std::move(failure)) {}
  const GridDescription& Grid() const override { return grid_; }
  // Fills the whole span even in a source that is to fail, as this call returns nothing; the
  // failure shows only through Failure().
  void ReadValues(std::span<std::int16_t> values) override {
    for (std::int16_t& v : values) v = value_;
  }
  std::string Failure() const override { return failure_; }

 private:
  GridDescription grid_;
  std::int16_t value_;
  std::string failure_;
};

struct PassRun {
  ConversionReport report;
  std::vector<std::string> statusCalls;
};

// Runs one pass with a fresh log-backed format and a temporary destination. What the caller needs
// afterwards is in the returned PassRun and in the log, not in the folder.
PassRun ConvertWith(FormatLog& log, const TileName& tile, const std::string& sourceFailure = "") {
  const TemporaryFolder folder;
  EvenSource source(GridOf(tile), 7, sourceFailure);
  RunPlan plan;
  plan.format = std::make_shared<const LoggingFormat>(log);
  plan.destination = folder.Path().string();
  PassRun run;
  // The callback fills run.statusCalls while the pass is still working, before its result is
  // stored in run.report.
  run.report = ConvertToOutput(
      source, tile, plan, [&](const std::string& status) { run.statusCalls.push_back(status); });
  return run;
}

// One tile of cells and one of nodes over the same square, so that both ways of writing objects
// are covered.
const TileName kBandFiveCells{{10, 85}, TileKind::kAverage, "E010N85.AVG"};
const TileName kBandFiveNodes{{10, 85}, TileKind::kDiscrete, "E010N85.SW"};

TEST(OutputFormat, EveryObjectGoesToTheSinkAndTheOutputIsCommittedOnce) {
  for (const TileName& tile : {kBandFiveCells, kBandFiveNodes}) {
    FormatLog log;
    const PassRun run = ConvertWith(log, tile);
    ASSERT_TRUE(run.report.completed) << run.report.failure;
    EXPECT_EQ(log.steps, (std::vector<std::string>{"open", "lines", "finish", "commit"}));
    const int objects = IsNodeKind(tile.kind) ? log.nodes : log.cells;
    // The source gives 7 everywhere, so a count equal to the number of values shows that
    // neighbouring equal values were not joined under the plan's defaults.
    EXPECT_EQ(objects, GridOf(tile).ValueCount()) << tile.fileName;
    EXPECT_EQ(run.report.objectCount, objects);
    EXPECT_EQ(run.statusCalls, (std::vector<std::string>{std::string(kProcessingUnderWay),
                                                         run.report.completionMessage}));
  }
}

TEST(OutputFormat, AFailedStepEndsThePassAndNothingAfterItIsAsked) {
  const struct {
    const char* failingStep;
    const char* sourceFailure;
    std::vector<std::string> steps;
    std::string failure;
    // None when opening fails, because the first status goes out only once the output is open. The
    // later failures leave that one status and no completion message.
    std::size_t statusCalls;
  } cases[] = {
      {"open", "", {"open"}, "open failed", 0},
      {"", "the tile could not be read", {"open", "lines"}, "the tile could not be read", 1},
      {"finish", "", {"open", "lines", "finish"}, "finish failed", 1},
      {"commit", "", {"open", "lines", "finish", "commit"}, "commit failed", 1},
  };
  for (const auto& c : cases) {
    FormatLog log;
    log.failingStep = c.failingStep;
    const PassRun run = ConvertWith(log, kBandFiveCells, c.sourceFailure);
    EXPECT_FALSE(run.report.completed) << c.failure;
    EXPECT_EQ(run.report.failure, c.failure);
    // The log must match in full, so a finish or commit asked for after the failure would fail the
    // test as an extra entry.
    EXPECT_EQ(log.steps, c.steps) << c.failure;
    EXPECT_EQ(run.statusCalls.size(), c.statusCalls) << c.failure;
  }
}

}  // namespace
}  // namespace globetile
