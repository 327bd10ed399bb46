#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace globetile {

// The names a .mif/.mid pair's new files, and those of the files beside it,
// take in their folder while the group is committed, under the folder's
// lock: hidden, named after the file, and as long as the final names, so
// that wherever those fit these fit too. "E006N45a.mif" waits as
// ".E006N45a~nf", "E006N45a.mid" as ".E006N45a~nd", "E006N45a.png" as
// ".E006N45a~ng"; where no .mif stood, the others wait as ".E006N45a~xd"
// and so on. A run that dies leaves them for the next run into the folder
// to settle.
enum class PairRole : char {
  kWaiting = 'n',              // the new file, to be renamed onto its final name
  kWaitingBesideFreeMif = 'x'  // a file other than the .mif, written where the .mif's name was free
};

// The role name of the file at `finalPath` (a .mif, a .mid, a file beside
// them), in its folder.
std::string RolePath(const std::string& finalPath, PairRole role);

// The stem (the pair's name without ".mif" or ".mid") of a file name in a
// folder that is the role name of a tile's pair's file; only names of pairs
// named as GlobeTile names them (a tile's first seven characters and a
// letter) are taken for role names.
std::optional<std::string> PairStemOfRoleName(std::string_view fileName);

// Whether a run that settles the folder tells the role names of the pair
// whose .mif is `mifFileName` by their names alone; the others it learns
// from the dead run's commit record (engine/files/commit_record.h).
bool RoleNamesReadBack(const std::string& mifFileName);

// The final names of a pair from its stem.
std::string MifName(const std::string& stem);
std::string MidName(const std::string& stem);

}  // namespace globetile
