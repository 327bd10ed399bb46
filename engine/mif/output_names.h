#pragma once

#include <string>

namespace globetile {

struct OutputNames {
  std::string mifFileName;
  std::string midFileName;
};

// The tile's OutputStem and ".mif" / ".mid": e120n45.max gives e120n45h.mif
// and e120n45h.mid.
OutputNames DeriveOutputNames(const std::string& tileFileName);

}  // namespace globetile
