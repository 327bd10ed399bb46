#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "cli/batch_conversion.h"
#include "cli/command_line.h"
#include "cli/square_feed.h"
#include "cli/tile_inputs.h"
#include "cli/unverified_replacements.h"
#include "engine/globe10/square_cut.h"
#include "engine/output/merged_output.h"

namespace globetile::cli {

// The work of one job: a tile converted, or a square of a GLOBE 1.0 file cut
// from its band and then converted in memory or written as a tile. A square
// becomes exactly the pair that cutting it and converting the tile would give.
class JobWork {
 public:
  // `merged` takes the jobs it merges; none: every job writes its own files.
  JobWork(const CommandLine& commandLine, const ExpandedInputs& inputs, SquareFeed& feed,
          UnverifiedReplacements& replacements, MergedOutput* merged)
      : commandLine_(commandLine),
        destination_(commandLine.plan.destination),
        inputs_(inputs),
        feed_(feed),
        replacements_(replacements),
        merged_(merged) {}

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

  const CommandLine& commandLine_;
  const std::filesystem::path destination_;  // read once, not once a job
  const ExpandedInputs& inputs_;
  SquareFeed& feed_;
  UnverifiedReplacements& replacements_;
  MergedOutput* merged_;
};

}  // namespace globetile::cli
