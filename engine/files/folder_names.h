#pragma once

#include <string>
#include <system_error>
#include <vector>

namespace globetile {

// The names of the entries of `folder` ("." and ".." left out), in the
// order the system gives them; `failure` is set where the folder cannot be
// read. Memory that runs out throws std::bad_alloc, for the caller to catch:
// libstdc++'s directory_iterator, whose constructor is noexcept, ends the
// process instead.
std::vector<std::string> NamesInFolder(const std::string& folder, std::error_code& failure);

}  // namespace globetile
