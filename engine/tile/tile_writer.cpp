#include "tile/tile_writer.h"

#include <vector>

#include "common/pending_output_file.h"

namespace globetile {

std::string WriteTileFile(const std::string& path, std::span<const std::int16_t> values) {
  std::vector<char> bytes;
  bytes.reserve(values.size() * 2);
  for (const std::int16_t value : values) {
    const auto bits = static_cast<std::uint16_t>(value);
    bytes.push_back(static_cast<char>(bits & 0xFF));
    bytes.push_back(static_cast<char>(bits >> 8));
  }
  PendingOutputFile file(path);
  if (!file.IsOpen()) return file.Error();
  file.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file.Finish() || !file.Commit()) return file.Error();
  return {};
}

}  // namespace globetile
