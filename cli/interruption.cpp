#include "cli/interruption.h"

#include <atomic>
#include <csignal>

#include "engine/files/file_size_limit.h"

namespace globetile::cli {

namespace {

std::atomic<int> interruptingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void RememberSignal(int signalNumber) { interruptingSignal.store(signalNumber); }

}  // namespace

void CatchInterruptions() {
  struct sigaction action {};
  action.sa_handler = RememberSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // A closed terminal (SIGHUP) or a reader of standard output gone (SIGPIPE,
  // as with `| head`) ends a run as Ctrl-C does, not mid-file.
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    sigaction(signalNumber, &action, nullptr);
  }
  FailWritesPastTheFileSizeLimit();
}

int InterruptingSignal() { return interruptingSignal.load(); }

}  // namespace globetile::cli
