#pragma once

#include <cerrno>
#include <string>
#include <string_view>

namespace globetile {

// Our random temporary names: hidden, marked as ours, and never longer than
// the final name, so that wherever the final path fits, they fit too. Files
// being written carry them (where files without a name cannot be had), and
// so does the folder in which a run keeps the files it replaced.
inline constexpr std::string_view kTemporaryPrefix = ".gt";

// A name as long as the final names of a tile's pair, for the random names
// of what a run keeps beside its files (the kept folder, the commit record).
inline constexpr std::string_view kNameOfFinalLength = "E000N00a.mif";

// A fresh temporary path in the folder of `finalPath`.
std::string TemporaryPathBeside(const std::string& finalPath);

// Whether a name in a folder has the form of ours.
bool IsTemporaryName(std::string_view fileName);

// Whether a name in a folder is one of ours followed by `mark`, as the names
// a run gives its commit record and a kept folder let go ("~commits", "~gone").
bool IsMarkedTemporaryName(std::string_view fileName, std::string_view mark);

// Makes something beside `finalPath` under a fresh temporary name with
// `create`, which returns 0 or the system's error number, and tries another
// name while the one tried is taken. Returns the path made, or "" with
// `errorNumber` set.
template <typename Create>
std::string CreateUnderFreshName(const std::string& finalPath, const Create& create,
                                 int& errorNumber) {
  constexpr int kNameAttempts = 16;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string path = TemporaryPathBeside(finalPath);
    errorNumber = create(path);
    if (errorNumber == 0) return path;
    if (errorNumber != EEXIST) break;
  }
  return {};
}

}  // namespace globetile
