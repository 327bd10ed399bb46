#pragma once

#include <filesystem>

namespace globetile::fuzz {

// A folder of this process's own under the temporary directory, made on first
// use and removed with its contents when the process ends.
const std::filesystem::path& ScratchFolder();

}  // namespace globetile::fuzz
