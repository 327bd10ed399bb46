#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/kept_folder.h"
#include "engine/files/pending_output_file.h"
#include "engine/output/merged_output.h"
#include "engine/seams/grid_description.h"
#include "engine/seams/object_sink.h"
#include "engine/tile/tile_name.h"

namespace globetile {

// One tile's output while it is written: its files stand under no name of
// theirs until Commit puts them all in place together.
class PendingOutput {
 public:
  virtual ~PendingOutput() = default;

  // Takes the tile's objects, its header already written.
  virtual ObjectSink& Sink() = 0;

  // Writes out everything held back; "" or the path and the system's reason.
  virtual std::string Finish() = 0;

  // The all-or-nothing step, under the folder's lock (a FolderLock the caller
  // holds): every file, those `beside` the output's own included (a
  // picture of it), takes its name, or none does and whatever stood there
  // stays. With `kept`, the files replaced are kept there, in `replaced`, for
  // the caller to put back or let go. "" or what failed.
  virtual std::string Commit(KeptFolder* kept, KeptGroup& replaced,
                             const std::vector<PendingOutputFile*>& beside) = 0;
};

// A file format a tile is converted into.
class OutputFormat {
 public:
  virtual ~OutputFormat() = default;

  // The bare names of the files written for `tile`, in the order reports
  // name them.
  virtual std::vector<std::string> FileNames(const TileName& tile) const = 0;

  // Begins the output of `tile`, converted in `grid` (the one its source
  // reads its values in), in `folder`. Nothing when a file cannot be created, and `failure` says
  // why.
  virtual std::unique_ptr<PendingOutput> Open(const TileName& tile, const GridDescription& grid,
                                              const std::filesystem::path& folder,
                                              std::string& failure) const = 0;

  // The bare names of the files of a merged group of `kind` named after
  // `name`, in the order reports name them; none where the format cannot
  // merge.
  virtual std::vector<std::string> MergedFileNames(const std::string& /*name*/,
                                                   TileKind /*kind*/) const {
    return {};
  }

  // The name, without its extension, that a picture of the merged group of
  // `kind` takes beside its files: by default its first file's.
  virtual std::string MergedPictureStem(const std::string& name, TileKind kind) const {
    const std::string first = MergedFileNames(name, kind).front();
    return first.substr(0, first.rfind('.'));
  }

  // The merged output `request` asks for; none where the format cannot
  // merge.
  virtual std::unique_ptr<MergedOutput> Merged(const MergeRequest& /*request*/) const {
    return nullptr;
  }
};

}  // namespace globetile
