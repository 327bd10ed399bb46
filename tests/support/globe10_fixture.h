#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

#include "engine/globe10/globe10_file_name.h"

namespace globetile::testing {

// GLOBE rows by index in their file (0 is the northmost), each holding
// kGlobe10Columns values from west to east.
using Globe10Rows = std::map<int, std::vector<std::int16_t>>;

// The name `fileName` gives; it must be a known GLOBE 1.0 name.
Globe10FileName KnownGlobe10Name(std::string_view fileName);

// Writes a GLOBE 1.0 file of full size as a sparse file: the rows in `rows`
// hold their values, every other value reads as 0. Only the given rows take
// room on disk.
void WriteSparseGlobe10(const std::filesystem::path& path, const Globe10FileName& name,
                        const Globe10Rows& rows);

// Compresses `from` into the gzip file `to` at level 1, in small chunks, so
// memory stays small however large the file.
void GzipFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace globetile::testing
