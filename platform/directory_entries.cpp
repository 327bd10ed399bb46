/*
 * Walks a directory, keeps the visible entries of the wanted kind and sorts their names. Errors
 * arrive as codes and not as exceptions: a directory that does not open gives an empty list, and a
 * failure midway ends the walk with the names found so far.
 */
#include "platform/directory_entries.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/globe10/square_file.h"
#include "platform/path_text.h"

namespace globetile {

namespace {

bool IsSquareFileEntry(const std::filesystem::directory_entry& entry) {
  // The error is not looked at: an entry whose status cannot be read counts as no regular file.
  std::error_code error;
  return NamesSquareFile(entry.path().filename().native()) && entry.is_regular_file(error);
}

bool IsOfKind(const std::filesystem::directory_entry& entry, EntryKind kind) {
  std::error_code error;
  switch (kind) {
    case EntryKind::Directories:
      return entry.is_directory(error);
    case EntryKind::Files:
      return entry.is_regular_file(error) && !IsSquareFileEntry(entry);
    case EntryKind::DirectoriesAndSquareFiles:
      return entry.is_directory(error) || IsSquareFileEntry(entry);
  }
  return false;
}

bool ByNameRegardlessOfCase(const QString& one, const QString& other) {
  const int order = one.toLower().compare(other.toLower());
  // Names that differ only in case fall back to a plain comparison, so their order is fixed: "Map"
  // comes before "map".
  return order != 0 ? order < 0 : one < other;
}

}  // namespace

QStringList EntryNames(const QString& directory, EntryKind kind) {
  QStringList names;
  std::error_code error;
  for (std::filesystem::directory_iterator entries(NativePath(directory), error), end;
       !error && entries != end; entries.increment(error)) {
    const std::string name = entries->path().filename().native();
    // The kind is tested last, so hidden names cost no query of their status.
    if (name.starts_with('.') || !IsOfKind(*entries, kind)) continue;
    names.append(PathText(name));
  }
  SortAsFolderEntries(names);
  return names;
}

void SortAsFolderEntries(QStringList& names) {
  std::sort(names.begin(), names.end(), ByNameRegardlessOfCase);
}

}  // namespace globetile
