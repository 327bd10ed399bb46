#include "engine/files/file_size_limit.h"

#include <csignal>

namespace globetile {

void FailWritesPastTheFileSizeLimit() {
#if defined(SIGXFSZ)
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
#endif
}

}  // namespace globetile
