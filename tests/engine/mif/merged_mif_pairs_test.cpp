// The end of a merged run: a stop before the commit begins keeps the pair
// from being written, as one of no object is unless asked for; either
// leaves an earlier pair as it was.
#include "engine/mif/merged_mif_pairs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/mif/mif_pair_format.h"
#include "tile_fixture.h"

namespace globetile {
namespace {

using globetile::testing::FileBytes;
using globetile::testing::TemporaryFolder;

// The merged pair of one tile of three objects, or none, at the end of a
// run that a stop may have reached.
struct EndOfRun {
  const char* name;
  int objects;
  bool stopped;
  bool keepEmpty;
  bool written;
  const char* failure;
  bool empty;
};

std::ostream& operator<<(std::ostream& out, const EndOfRun& end) { return out << end.name; }

class MergedMifPairsCommit : public ::testing::TestWithParam<EndOfRun> {};

TEST_P(MergedMifPairsCommit, WritesThePairOnlyWhenWholeNotStoppedAndHoldingObjects) {
  const EndOfRun& end = GetParam();
  const TemporaryFolder folder;
  const TileName tile = *ReadTileName("E006N45.AVG");
  globetile::testing::WriteBytes(folder.Path() / "ma.mif", "earlier");
  globetile::testing::WriteBytes(folder.Path() / "ma.mid", "earlier");
  MergeRequest request;
  request.name = "m";
  request.folder = folder.Text();
  request.jobs = {tile};
  request.keepEmpty = end.keepEmpty;
  request.stopRequested = [&] { return end.stopped; };
  std::unique_ptr<MergedOutput> merged = MifPair().Merged(request);
  const GridLines lines{{6, 6.5, 7}, {46, 45}};
  const MergedOutput::Added added = merged->Add(0, [&](ObjectTarget& target, bool) {
    ObjectSink& sink = target.SinkFor(GridOf(tile));
    sink.UseLines(lines);
    for (int object = 0; object < end.objects; ++object) sink.WriteCellObject(0, 1, 0, 100);
    return FormedObjects{"", end.objects};
  });
  ASSERT_EQ(added.failure, "");
  EXPECT_TRUE(merged->EndTurn(0, true));

  const std::vector<MergedOutcome> outcomes = merged->Commit("", {});

  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].failure, end.failure);
  EXPECT_EQ(outcomes[0].empty, end.empty);
  EXPECT_EQ(outcomes[0].Written(), end.written);
  EXPECT_EQ(outcomes[0].squares, 1u);
  EXPECT_EQ(outcomes[0].objects, static_cast<std::uint64_t>(end.objects));
  const std::string mif = FileBytes(folder.Path() / "ma.mif");
  EXPECT_EQ(mif != "earlier", end.written) << mif;
  // Files not committed go with the output, named ones too.
  merged.reset();
  EXPECT_EQ(globetile::testing::FileNamesIn(folder.Path()),
            (std::vector<std::string>{"ma.mid", "ma.mif"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, MergedMifPairsCommit,
    ::testing::Values(EndOfRun{"Whole", 3, false, false, true, "", false},
                      EndOfRun{"StoppedAfterTheLastTile", 3, true, false, false,
                               "the run was stopped", false},
                      EndOfRun{"NoObject", 0, false, false, false, "", true},
                      EndOfRun{"NoObjectKeptEmpty", 0, false, true, true, "", false}),
    [](const ::testing::TestParamInfo<EndOfRun>& end) { return end.param.name; });

}  // namespace
}  // namespace globetile
