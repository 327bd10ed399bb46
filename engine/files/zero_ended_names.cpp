/*
 * Joins names into bytes and splits them again, the zero byte closing each name rather than
 * separating two, so that an empty list and a list of one empty name stay distinct.
 */
#include "engine/files/zero_ended_names.h"

#include <fstream>
#include <iterator>

namespace globetile {

namespace {

constexpr char kEnd = '\0';

}  // namespace

std::string ZeroEndedNames(const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) {
    bytes += name;
    bytes += kEnd;
  }
  return bytes;
}

std::vector<std::string> ReadZeroEndedNames(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> names;
  std::size_t start = 0;
  // For "a", zero, zero, "bc" this yields "a" and an empty name.
  for (std::size_t end = bytes.find(kEnd); end != std::string::npos;
       start = end + 1, end = bytes.find(kEnd, start)) {
    names.emplace_back(bytes, start, end - start);
  }
  return names;
}

}  // namespace globetile
