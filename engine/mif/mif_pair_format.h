#pragma once

#include <memory>
#include <utility>

#include "engine/colour/value_colours.h"
#include "engine/mif/output_names.h"
#include "engine/output/output_format.h"
#include "engine/seams/object_layer.h"

namespace globetile {

// MapInfo Interchange Format: a .mif of the header and the objects' shapes
// and styles, and a .mid of their values, named as DeriveOutputNames names
// them and committed as one pair (CommitPair).
class MifPairFormat : public OutputFormat {
 public:
  // With `palette`, objects take its colours instead of the five-colour
  // cycle; with `layer`, the files hold that producer's shapes, under its
  // names and with its columns, instead of the cells.
  explicit MifPairFormat(std::shared_ptr<const ValueColours> palette = nullptr,
                         const ObjectLayer* layer = nullptr)
      : palette_(std::move(palette)), layer_(layer) {}

  std::vector<std::string> FileNames(const TileName& tile) const override;
  std::unique_ptr<PendingOutput> Open(const TileName& tile, const GridDescription& grid,
                                      const std::filesystem::path& folder,
                                      std::string& failure) const override;
  std::vector<std::string> MergedFileNames(const std::string& name, TileKind kind) const override;
  // MergedMifPairs in the format's colours.
  std::unique_ptr<MergedOutput> Merged(const MergeRequest& request) const override;

 private:
  std::shared_ptr<const ValueColours> palette_;
  const ObjectLayer* layer_;
};

// The names of the pair of `tile` that holds `layer` (none: the cells).
OutputNames PairNames(const TileName& tile, const ObjectLayer* layer);

// The format tiles are converted into unless a run asks for another.
const OutputFormat& MifPair();

}  // namespace globetile
