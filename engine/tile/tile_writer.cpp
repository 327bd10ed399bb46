#include "engine/tile/tile_writer.h"

#include "engine/common/little_endian.h"
#include "engine/common/pending_output_file.h"

namespace globetile {

std::string WriteTileFile(const std::string& path, std::span<const std::int16_t> values) {
  const std::string bytes = LittleEndianBytes(values);
  PendingOutputFile file(path);
  if (!file.IsOpen()) return file.Error();
  file.Output().Append(bytes);
  if (!file.Finish() || !file.Commit()) return file.Error();
  return {};
}

}  // namespace globetile
