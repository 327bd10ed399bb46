#include "engine/files/temporary_names.h"

#include <algorithm>
#include <random>

#include "engine/files/directory_text.h"

namespace globetile {

namespace {

// Room for a random part too large to collide, even beside a final name
// shorter than this (which GlobeTile never writes).
constexpr std::size_t kShortestTemporaryName = 8;
constexpr std::string_view kNameCharacters =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Each thread draws from a generator of its own, seeded apart, so that
// threads and processes writing to one folder seldom pick the same name;
// when they do, creating the file fails and another name is tried.
std::string RandomCharacters(std::size_t count) {
  thread_local std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  std::uniform_int_distribution<std::size_t> pick(0, kNameCharacters.size() - 1);
  std::string characters(count, '\0');
  for (char& character : characters) character = kNameCharacters[pick(generator)];
  return characters;
}

}  // namespace

std::string TemporaryPathBeside(const std::string& finalPath) {
  const std::size_t separator = finalPath.rfind(kDirectorySeparator);
  const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  const std::size_t nameLength = std::max(finalPath.size() - nameStart, kShortestTemporaryName);
  std::string path = finalPath.substr(0, nameStart);
  path += kTemporaryPrefix;
  path += RandomCharacters(nameLength - kTemporaryPrefix.size());
  return path;
}

bool IsTemporaryName(std::string_view fileName) {
  return fileName.size() >= kShortestTemporaryName && fileName.starts_with(kTemporaryPrefix) &&
         fileName.substr(kTemporaryPrefix.size()).find_first_not_of(kNameCharacters) ==
             std::string_view::npos;
}

bool IsMarkedTemporaryName(std::string_view fileName, std::string_view mark) {
  return fileName.ends_with(mark) &&
         IsTemporaryName(fileName.substr(0, fileName.size() - mark.size()));
}

}  // namespace globetile
