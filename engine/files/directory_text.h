#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace globetile {

// Directories are held as text and joined to file names by concatenation,
// with the platform's own separator.
inline constexpr char kDirectorySeparator =
    static_cast<char>(std::filesystem::path::preferred_separator);

inline bool EndsWithSeparator(std::string_view directory) {
  return !directory.empty() && directory.back() == kDirectorySeparator;
}

// An empty text becomes a lone separator, as the joining rule wants.
inline void AppendSeparatorIfMissing(std::string& directory) {
  if (!EndsWithSeparator(directory)) directory += kDirectorySeparator;
}

// `fileName` in `directory`, joined as the pair commit joins them.
inline std::string PathInDirectory(std::string directory, std::string_view fileName) {
  AppendSeparatorIfMissing(directory);
  directory += fileName;
  return directory;
}

// `fileName` in `folder`: the one way the engine joins a folder and a name.
// An empty folder is the root, as an empty directory text has always been.
inline std::filesystem::path PathInFolder(const std::filesystem::path& folder,
                                          std::string_view fileName) {
  if (folder.empty()) return std::filesystem::path(std::string(1, kDirectorySeparator)) / fileName;
  return folder / fileName;
}

// The folder that holds `path`; "" for a bare file name.
inline std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

// `folder` as FolderOf names it from a file in it, so that "maps" and
// "maps/" are one folder (one lock) and "" is the root.
inline std::string FolderOfFilesIn(const std::filesystem::path& folder) {
  if (folder.empty()) return std::string(1, kDirectorySeparator);
  return folder.has_filename() ? folder.string() : folder.parent_path().string();
}

// `fileName` in `folder` as FolderOf gives it: a bare name for "".
inline std::string FileInFolder(const std::string& folder, std::string_view fileName) {
  return folder.empty() ? std::string(fileName) : PathInDirectory(folder, fileName);
}

// Removes one trailing separator; the file system root stays as it is, since
// an empty text means that no directory is stored.
inline std::string WithoutTrailingSeparator(std::string directory) {
  if (directory.size() > 1 && EndsWithSeparator(directory)) directory.pop_back();
  return directory;
}

}  // namespace globetile
