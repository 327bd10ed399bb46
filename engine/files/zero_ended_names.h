#pragma once

#include <string>
#include <vector>

namespace globetile {

// Lists of file names that a run keeps in files of its own (the commit
// record, the kept folder's names where nothing stood): each name ends in a
// zero byte, which no file name holds.

// The bytes of `names`.
std::string ZeroEndedNames(const std::vector<std::string>& names);

// The names of the file at `path`, empty ones included; none where it cannot
// be read. A name cut short by a kill, with no zero byte after it, is left out.
std::vector<std::string> ReadZeroEndedNames(const std::string& path);

}  // namespace globetile
