/*
 * Reads a whole file unchanged; a stream that fails to open yields an empty string.
 */
#include "testkit/file_bytes.h"

#include <fstream>
#include <iterator>

namespace globetile::testkit {

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace globetile::testkit
