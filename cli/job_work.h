#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "cli/batch_conversion.h"
#include "cli/command_line.h"
#include "cli/merged_shapes.h"
#include "cli/square_feed.h"
#include "cli/tile_inputs.h"
#include "cli/unverified_replacements.h"
#include "engine/globe10/square_cut.h"
#include "engine/output/merged_output.h"
#include "engine/pass/conversion_pass.h"
#include "engine/shapes/contour_merge.h"

namespace globetile::cli {

// The work of one job: a tile converted, or a square of a GLOBE 1.0 file cut
// from its band and then converted in memory or written as a tile. A square
// becomes exactly the pair that cutting it and converting the tile would give.
class JobWork {
 public:
  // `merged` takes the jobs it merges; none: every job writes its own files.
  // Merged squares of bands hold their polygons that reach their edges in
  // `shapes`, and with `contourMerge` those of contours their lines, for
  // the join.
  JobWork(const CommandLine& commandLine, const ExpandedInputs& inputs, SquareFeed& feed,
          UnverifiedReplacements& replacements, MergedOutput* merged, MergedShapes& shapes,
          ContourMerge* contourMerge = nullptr)
      : commandLine_(commandLine),
        destination_(commandLine.plan.destination),
        inputs_(inputs),
        feed_(feed),
        replacements_(replacements),
        merged_(merged),
        shapes_(shapes),
        contourMerge_(contourMerge) {}

  TileOutcome operator()(std::size_t jobIndex) const;

 private:
  TileOutcome Work(std::size_t jobIndex, const TileJob& job) const;
  TileOutcome ConvertTile(std::size_t jobIndex, const TileJob& job) const;
  bool Merges(std::size_t jobIndex) const { return merged_ && merged_->Merges(jobIndex); }
  template <typename Conversion>
  TileOutcome Merge(std::size_t jobIndex, const Conversion& convert) const;
  TileOutcome WriteSquare(std::size_t jobIndex, const TileJob& job) const;
  TileOutcome WriteCutTile(std::size_t jobIndex, const TileJob& job,
                           const std::vector<std::int16_t>& values) const;
  TileOutcome ConvertSquare(std::size_t jobIndex, const TileJob& job, const CutTile& square) const;
  std::string DestinationPath(const std::string& fileName) const;
  // What the kept forming of a merged job held back goes to be joined.
  void KeepHeld(std::size_t jobIndex, HeldPolygons* held,
                std::optional<HeldContours>& heldContours) const;

  const CommandLine& commandLine_;
  const std::filesystem::path destination_;  // read once, not once a job
  const ExpandedInputs& inputs_;
  SquareFeed& feed_;
  UnverifiedReplacements& replacements_;
  MergedOutput* merged_;
  MergedShapes& shapes_;
  ContourMerge* contourMerge_;
};

}  // namespace globetile::cli
