#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/colour/value_colours.h"
#include "engine/files/pending_output_file.h"
#include "engine/merge/kind_groups.h"
#include "engine/output/merged_output.h"
#include "engine/output/output_format.h"
#include "engine/preview/merged_picture.h"

namespace globetile {

// Another format's merged output with a picture of each group beside it:
// one PNG of the box the group's squares span, or of the request's box
// rounded out to whole pixels, with its world file and auxiliary file,
// named as the format names it (MergedPictureStem: by default like the
// group's first file), put in place with the group as one.
// A square paints the picture as its objects are kept.
class MergedPreview : public MergedOutput {
 public:
  // `inner` is `innerFormat`'s output for `request`; the pictures take the
  // colours of `palette` (none: the five-colour cycle).
  MergedPreview(std::unique_ptr<MergedOutput> inner, const OutputFormat& innerFormat,
                const MergeRequest& request, std::shared_ptr<const ValueColours> palette);

  bool MergesAny() const override { return inner_->MergesAny(); }
  bool Merges(std::size_t job) const override { return inner_->Merges(job); }
  Added Add(std::size_t job, const ObjectForming& form) override;
  bool EndTurn(std::size_t job, bool meantToAdd) override;
  void Fail(TileKind kind, std::string_view failure) override;
  std::vector<MergedOutcome> Commit(const std::string& runFailure,
                                    const BesideGroup& beside) override;

 private:
  struct Picture {
    std::unique_ptr<PendingOutputFile> png;
    std::unique_ptr<PendingOutputFile> world;
    std::unique_ptr<PendingOutputFile> auxiliary;
    std::unique_ptr<MergedPicture> picture;  // none where its files could not be made
  };

  // The picture of `group` at `stemPath` with its extensions.
  void Start(std::size_t group, const std::vector<std::size_t>& jobs, const std::string& stemPath,
             const std::optional<GeoBox>& box);
  void SquareDone(std::size_t job);
  std::string Finish(Picture& picture, std::vector<PendingOutputFile*>& files);

  std::unique_ptr<MergedOutput> inner_;
  const std::shared_ptr<const ValueColours> palette_;
  std::vector<TileKind> kinds_;       // by group
  std::vector<std::size_t> groupOf_;  // by job, as KindGroups has it
  std::vector<Square> squares_;       // by job; a square of none for a job not merged
  std::vector<Picture> pictures_;     // by group
};

}  // namespace globetile
