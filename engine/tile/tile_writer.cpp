/*
 * Encodes the values, writes them to a pending file, and takes the folder's lock for the final
 * step alone: keeping the old file, then committing the new one.
 */
#include "engine/tile/tile_writer.h"

#include "engine/files/directory_text.h"
#include "engine/files/folder_lock.h"
#include "engine/files/little_endian.h"
#include "engine/files/pending_output_file.h"

namespace globetile {

// The commit holds the folder's lock, as a settling run does.
std::string WriteTileFile(const std::string& path, std::span<const std::int16_t> values,
                          KeptFolder* kept, KeptGroup* replaced) {
  const std::string bytes = LittleEndianBytes(values);
  PendingOutputFile file(path);
  if (!file.IsOpen()) return file.Error();
  file.Output().Append(bytes);
  if (!file.Finish()) return file.Error();
  const FolderLock lock(FolderOf(path));
  if (!lock.Failure().empty()) return lock.Failure();
  KeptGroup keptHere;
  if (kept) {
    if (std::string failure = kept->Keep({path}, 1, keptHere); !failure.empty()) return failure;
  }
  if (!file.Commit()) {
    if (kept) kept->PutBack(keptHere);
    return file.Error();
  }
  // Reached after a successful commit alone, so a failure leaves `replaced` as the caller passed
  // it; without `kept` it receives a default-constructed group.
  if (replaced) *replaced = std::move(keptHere);
  return {};
}

}  // namespace globetile
