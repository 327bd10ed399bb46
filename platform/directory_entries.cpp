#include "platform/directory_entries.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/path_text.h"

namespace globetile {

namespace {

bool IsOfKind(const std::filesystem::directory_entry& entry, EntryKind kind) {
  std::error_code error;
  return kind == EntryKind::Directories ? entry.is_directory(error) : entry.is_regular_file(error);
}

bool ByNameRegardlessOfCase(const QString& one, const QString& other) {
  const int order = one.toLower().compare(other.toLower());
  return order != 0 ? order < 0 : one < other;
}

}  // namespace

QStringList EntryNames(const QString& directory, EntryKind kind) {
  QStringList names;
  std::error_code error;
  for (std::filesystem::directory_iterator entries(NativePath(directory), error), end;
       !error && entries != end; entries.increment(error)) {
    const std::string name = entries->path().filename().native();
    if (name.starts_with('.') || !IsOfKind(*entries, kind)) continue;
    names.append(PathText(name));
  }
  std::sort(names.begin(), names.end(), ByNameRegardlessOfCase);
  return names;
}

}  // namespace globetile
