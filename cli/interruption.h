#pragma once

#include <chrono>

namespace globetile::cli {

// A signal handler cannot wake a waiting thread, so waits that a request to
// stop must end look up now and then.
inline constexpr auto kStopCheckInterval = std::chrono::milliseconds(50);

// Turns Ctrl-C (SIGINT), SIGTERM, SIGHUP and SIGPIPE into a request to stop,
// so that the tiles under way finish and no temporary file is left in the
// destination folder; and ignores SIGXFSZ, so that a file too large for the
// limit on file size fails its tile instead of ending the run.
void CatchInterruptions();

// The signal that asked to stop, or 0.
int InterruptingSignal();

}  // namespace globetile::cli
