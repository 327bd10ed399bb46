#include "engine/files/pair_role_names.h"

#include "engine/files/directory_text.h"

namespace globetile {

namespace {

constexpr std::string_view kMifExtension = ".mif";
constexpr std::string_view kMidExtension = ".mid";
constexpr char kTagMark = '~';
constexpr std::size_t kTagLength = 3;  // the mark, the role and the file
// Pairs are named after their tile: its first seven characters and a letter
// for the kind. Only such stems are taken for ours, so that a user's file
// that happens to end in a tag is never touched.
constexpr std::size_t kStemLength = 8;

bool IsPairStem(std::string_view stem) {
  if (stem.size() != kStemLength) return false;
  for (const char character : stem) {
    const bool letterOrDigit = (character >= '0' && character <= '9') ||
                               (character >= 'a' && character <= 'z') ||
                               (character >= 'A' && character <= 'Z');
    if (!letterOrDigit) return false;
  }
  return true;
}

}  // namespace

std::string MifName(const std::string& stem) { return stem + std::string(kMifExtension); }
std::string MidName(const std::string& stem) { return stem + std::string(kMidExtension); }

std::string RolePath(const std::string& finalPath, PairRole role) {
  const std::size_t separator = finalPath.rfind(kDirectorySeparator);
  const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  // The extension's last letter tells the two files apart: f or d.
  std::string path = finalPath.substr(0, nameStart);
  path += '.';
  path.append(finalPath, nameStart, finalPath.size() - nameStart - kMifExtension.size());
  path += kTagMark;
  path += static_cast<char>(role);
  path += finalPath.back();
  return path;
}

// The tags a tile's pair's files take: ~nf, ~nd and ~xd.
std::optional<std::string> PairStemOfRoleName(std::string_view fileName) {
  if (fileName.size() != 1 + kStemLength + kTagLength || fileName.front() != '.') {
    return std::nullopt;
  }
  const std::string_view stem = fileName.substr(1, kStemLength);
  const std::string_view tag = fileName.substr(1 + kStemLength);
  if (tag[0] != kTagMark || !IsPairStem(stem)) return std::nullopt;
  const bool waiting = tag[1] == static_cast<char>(PairRole::kWaiting);
  const bool besideFreeMif = tag[1] == static_cast<char>(PairRole::kWaitingBesideFreeMif);
  const bool mid = tag[2] == kMidExtension.back();
  const bool mif = tag[2] == kMifExtension.back();
  if (!(waiting && (mif || mid)) && !(besideFreeMif && mid)) return std::nullopt;
  return std::string(stem);
}

bool RoleNamesReadBack(const std::string& mifFileName) {
  return PairStemOfRoleName(RolePath(mifFileName, PairRole::kWaiting)).has_value();
}

}  // namespace globetile
