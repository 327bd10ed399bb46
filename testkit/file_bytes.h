#pragma once

#include <filesystem>
#include <string>

namespace globetile::testkit {

// The whole of the file at `path`; empty when there is none or it cannot be
// read.
std::string FileBytes(const std::filesystem::path& path);

}  // namespace globetile::testkit
