#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace globetile {

// The names a .mif/.mid pair's new files take in its folder while the pair is
// committed, under the folder's lock: hidden, named after the pair, and as
// long as the final names, so that wherever those fit these fit too.
// "E006N45a.mif" waits as ".E006N45a~nf", "E006N45a.mid" as ".E006N45a~nd";
// a .mid written where no .mif stood waits as ".E006N45a~xd". A run that
// dies leaves them for the next run into the folder to settle.
enum class PairRole : char {
  kWaiting = 'n',              // the new file, to be renamed onto its final name
  kWaitingBesideFreeMif = 'x'  // the new .mid, written where the .mif's name was free
};

// The role name of the pair file at `finalPath` (a .mif or a .mid), in its
// folder.
std::string RolePath(const std::string& finalPath, PairRole role);

// What a file name in a folder says as a role name; only names of pairs
// named as GlobeTile names them (a tile's first seven characters and a
// letter) are taken for role names.
struct RoleName {
  std::string stem;  // the pair's name without ".mif" or ".mid"
  PairRole role = PairRole::kWaiting;
  bool isMid = false;  // else the .mif
};
std::optional<RoleName> ParseRoleName(std::string_view fileName);

// The final names of a pair from its stem.
std::string MifName(const std::string& stem);
std::string MidName(const std::string& stem);

}  // namespace globetile
