/*
 * Parses the arguments, settles usage errors, help and version at once, and otherwise expands the
 * inputs into jobs and runs them as one batch. The batch talks back through three callbacks: one
 * prints outcomes and notes failures and skips, one redraws the bar, and one tells whether a
 * signal has asked for a stop. What was noted decides the exit status. Completion messages go to
 * stdout, while warnings, failures and the bar go to stderr.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch_conversion.h"
#include "command_line.h"
#include "interruption.h"
#include "progress_bar.h"
#include "tile_inputs.h"

namespace {

using namespace globetile::cli;

constexpr int kAllConverted = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageError = 2;
constexpr int kInterruptedBase = 128;  // the shell's convention: 128 + the signal

void PrintLine(std::FILE* stream, const std::string& path, const std::string& text) {
  std::fprintf(stream, "%s: %s\n", path.c_str(), text.c_str());
}

void PrintOutcome(const TileJob& job, const TileOutcome& outcome) {
  if (outcome.skipped) return;
  if (outcome.converted) {
    PrintLine(stdout, job.path, outcome.completionMessage);
    // The terminal may show both streams; keep each tile's lines together.
    std::fflush(stdout);
    if (!outcome.warning.empty()) PrintLine(stderr, job.path, outcome.warning);
  } else {
    PrintLine(stderr, job.path, outcome.failure);
  }
}

unsigned WorkerCount(const CommandLine& commandLine) {
  // Zero leaves the number to the machine. hardware_concurrency() may itself return 0 when it
  // cannot tell, hence the lower bound of one worker.
  if (commandLine.workerCount != 0) return commandLine.workerCount;
  return std::max(1u, std::thread::hardware_concurrency());
}

int Convert(const CommandLine& commandLine) {
  const BatchOptions options{commandLine.fuseEqualCells, commandLine.allValues,
                             commandLine.destinationDirectory};
  const std::vector<TileJob> jobs = ExpandInputs(commandLine.inputs, options);

  std::optional<ProgressBar> bar;
  // Carriage returns would only clutter a stderr that goes to a file, so the bar needs a terminal
  // there.
  if (!commandLine.quiet && isatty(fileno(stderr))) bar.emplace(stderr, jobs.size());
  bool allConverted = true;
  std::size_t skippedCount = 0;
  BatchListener listener;
  listener.reportInOrder = [&](const TileJob& job, const TileOutcome& outcome) {
    if (bar) bar->Clear();
    PrintOutcome(job, outcome);
    allConverted = allConverted && outcome.converted;
    if (outcome.skipped) ++skippedCount;
  };
  listener.progress = [&](std::size_t finished) {
    if (bar) bar->Show(finished);
  };
  listener.stopRequested = [] { return InterruptingSignal() != 0; };
  CatchInterruptions();
  RunBatch(jobs, WorkerCount(commandLine), listener);
  if (bar) bar->Clear();
  std::fflush(stdout);
  // An interruption outranks failed tiles: SIGINT, number 2, exits with 130 even when some tile
  // had failed before it.
  if (const int signalNumber = InterruptingSignal(); signalNumber != 0) {
    std::fprintf(stderr, "globetile-convert: interrupted; %zu tiles were not converted\n",
                 skippedCount);
    return kInterruptedBase + signalNumber;
  }
  return allConverted ? kAllConverted : kSomeFailed;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (!parsed.commandLine) {
    std::fprintf(stderr,
                 "globetile-convert: %s\nTry 'globetile-convert --help' for more information.\n",
                 parsed.usageError.c_str());
    return kUsageError;
  }
  const CommandLine& commandLine = *parsed.commandLine;
  // With both options given, help is printed and the version is not.
  if (commandLine.showHelp) {
    std::fputs(UsageText().c_str(), stdout);
    return kAllConverted;
  }
  if (commandLine.showVersion) {
    std::puts("globetile-convert " GLOBETILE_VERSION);
    return kAllConverted;
  }
  return Convert(commandLine);
}
