#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "cli/square_feed.h"
#include "cli/tile_inputs.h"
#include "engine/files/kept_folder.h"

namespace globetile::cli {

// The pairs and tiles that squares of GLOBE 1.0 .gz files replaced, kept
// until each file's checksum, known only at its end, holds: an earlier pair
// is never left replaced by data that then fails it. Where no whole earlier
// pair stood, the new one stays.
class UnverifiedReplacements {
 public:
  UnverifiedReplacements(const std::string& destinationDirectory, const ExpandedInputs& inputs);

  // Where a square of GLOBE 1.0 file `fileIndex` keeps what it replaces;
  // none for a file without a checksum.
  KeptFolder* KeptFolderFor(std::size_t fileIndex);

  // What the job's commit replaced and kept; any thread.
  void Record(std::size_t jobIndex, KeptGroup replaced);

  // What became of the kept files, by GLOBE 1.0 file.
  struct KeptOutcome {
    std::vector<std::size_t> putBack;  // earlier pairs or tiles put back
    std::size_t putBackUnread = 0;     // of those, for files the stop left unread to their end
  };

  // Once the run's jobs are done: lets go of what the files read whole and
  // sound replaced, puts back the rest, and names on standard error each one
  // put back because its file was found damaged.
  KeptOutcome PutBackOrLetGo(const SquareFeed& feed, const std::vector<TileJob>& jobs,
                             const std::string& what);

 private:
  std::string folder_;
  std::vector<bool> checked_;  // by GLOBE 1.0 file: a .gz, whose end is checked
  KeptFolder kept_;
  std::mutex mutex_;
  std::vector<std::pair<std::size_t, KeptGroup>> records_;  // by job index
};

}  // namespace globetile::cli
