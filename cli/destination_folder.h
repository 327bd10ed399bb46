#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace globetile::cli {

// The folder of -o, checked with the command line and created only once all
// of it has been checked, so that a usage error leaves nothing behind. The
// problems are usage errors, "the destination folder DIR: <reason>".

// Why `path` cannot take the output: it names something other than a folder,
// or a symbolic link to nothing. A path that names nothing yet is fine.
std::string DestinationProblem(const std::string& path);

// The longest name, in bytes, that the file system of the folder `path`
// takes (the folder's or, before it is made, its nearest existing
// parent's); none where it sets no limit.
std::optional<std::size_t> LongestNameIn(const std::string& path);

// Creates the folder with its parents where it does not exist yet.
std::string CreateDestination(const std::string& path);

}  // namespace globetile::cli
