#include "cli/tool_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/batch_conversion.h"
#include "cli/interruption.h"
#include "cli/job_work.h"
#include "cli/progress_bar.h"
#include "cli/square_feed.h"
#include "cli/standard_streams.h"
#include "cli/tile_inputs.h"
#include "cli/unverified_replacements.h"

namespace globetile::cli {

namespace {

constexpr int kAllConverted = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageError = 2;
constexpr int kInterruptedBase = 128;  // the shell's convention: 128 + the signal

void PrintOutcome(ReportOutput& report, const TileJob& job, const TileOutcome& outcome) {
  if (outcome.skipped || outcome.empty) return;
  // Only a tile that was read as a square needs to know which square.
  if (!job.nameWarning.empty() && job.problem.empty()) {
    PrintLine(stderr, job.label, job.nameWarning);
  }
  if (outcome.converted) {
    // The terminal may show both streams; each line goes out at once, so a
    // tile's lines stay together.
    report.PrintLine(job.label, outcome.completionMessage);
    if (!outcome.warning.empty()) PrintLine(stderr, job.label, outcome.warning);
  } else {
    PrintLine(stderr, job.label, outcome.failure);
  }
}

unsigned WorkerCount(const CommandLine& commandLine) {
  if (commandLine.workerCount != 0) return commandLine.workerCount;
  return std::max(1u, std::thread::hardware_concurrency());
}

int UsageFailure(Tool tool, const std::string& problem) {
  const std::string name = ToolName(tool);
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.c_str(),
               problem.c_str(), name.c_str());
  return kUsageError;
}

// What the run's jobs came to, as they were reported.
struct RunTally {
  explicit RunTally(std::size_t globe10FileCount) : writtenFrom(globe10FileCount) {}

  void Count(const TileJob& job, const TileOutcome& outcome) {
    allDone = allDone && (outcome.converted || outcome.empty);
    if (outcome.converted) ++converted;
    if (outcome.skipped) ++skipped;
    if (outcome.empty) ++empty;
    if (outcome.converted && job.origin) ++writtenFrom[job.origin->fileIndex];
  }

  bool allDone = true;
  std::size_t converted = 0;
  std::size_t skipped = 0;
  std::size_t empty = 0;
  std::vector<std::size_t> writtenFrom;  // by GLOBE 1.0 file
};

std::string WrittenKind(const CommandLine& commandLine) {
  return commandLine.tool == Tool::kCut ? "tile" : "pair";
}

std::string Counted(std::size_t count, const std::string& kind) {
  return std::to_string(count) + " " + kind + (count == 1 ? "" : "s");
}

// What was written from a damaged file before the damage showed: those that
// replaced earlier ones were undone, the others cannot be vouched for.
std::string WrittenBeforeTheDamage(std::size_t written, std::size_t putBack,
                                   const std::string& kind) {
  const std::string undone = " replaced earlier ones, which are back";
  if (putBack == written) {
    return "the " + Counted(written, kind) + " written from it before the damage showed" + undone;
  }
  std::string text = "the " + Counted(written, kind) +
                     " written from it before the damage showed could not be checked";
  if (putBack > 0) text += "; " + std::to_string(putBack) + " of them" + undone + ",";
  return text + (putBack > 0 ? " the others" : " and") + " may hold wrong values";
}

// A GLOBE 1.0 file found damaged is named once more at the end: what was
// written from it before the damage showed cannot be vouched for, and damage
// found past its last band was reported by no square. True when every file
// read soundly.
bool ReportFileChecks(const CommandLine& commandLine, const ExpandedInputs& inputs,
                      const SquareFeed& feed, const RunTally& tally,
                      const std::vector<std::size_t>& putBack) {
  bool allSound = true;
  for (std::size_t index = 0; index < inputs.globeFiles.size(); ++index) {
    const SquareFeed::FileCheck& check = feed.CheckOf(index);
    if (check.failure.empty()) continue;
    allSound = false;
    std::string text = check.foundAtTheEnd ? check.failure : std::string();
    if (const std::size_t count = tally.writtenFrom[index]; count > 0) {
      text += text.empty() ? "" : "; ";
      text += WrittenBeforeTheDamage(count, putBack[index], WrittenKind(commandLine));
    }
    if (!text.empty()) PrintLine(stderr, inputs.globeFiles[index].path, text);
  }
  return allSound;
}

void SayOnce(const CommandLine& commandLine, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", ToolName(commandLine.tool).c_str(), text.c_str());
}

// The thread that reads the GLOBE 1.0 files; where none can be started, the
// jobs read them themselves.
std::optional<std::jthread> StartReader(const CommandLine& commandLine, SquareFeed& feed) {
  try {
    return std::jthread([&feed] { feed.Run(); });
  } catch (const std::system_error& refused) {
    feed.ReadOnDemand();
    SayOnce(commandLine, "cannot start a thread to read the GLOBE 1.0 files (" +
                             refused.code().message() + "); the workers read them");
    return std::nullopt;
  }
}

// Folders that held nothing to work on are named, so that a mistyped folder
// does not pass for a finished run.
void ReportEmptyFolders(const CommandLine& commandLine, const ExpandedInputs& inputs) {
  const char* what = commandLine.tool == Tool::kCut ? "No GLOBE 1.0 file in this folder"
                                                    : "No tile or GLOBE 1.0 file in this folder";
  for (const std::string& folder : inputs.emptyFolders) PrintLine(stderr, folder, what);
}

int Run(const CommandLine& commandLine) {
  ExpandedInputs inputs = ExpandInputs(commandLine);
  if (!inputs.unusableChoice.empty()) return UsageFailure(commandLine.tool, inputs.unusableChoice);
  ReportEmptyFolders(commandLine, inputs);
  const std::vector<TileJob>& jobs = inputs.jobs;

  std::optional<ProgressBar> bar;
  if (!commandLine.quiet && isatty(fileno(stderr))) bar.emplace(stderr, jobs.size());
  ReportOutput report;
  RunTally tally(inputs.globeFiles.size());
  BatchListener listener;
  listener.reportInOrder = [&](std::size_t jobIndex, const TileOutcome& outcome) {
    if (bar) bar->Clear();
    PrintOutcome(report, jobs[jobIndex], outcome);
    tally.Count(jobs[jobIndex], outcome);
  };
  listener.progress = [&](std::size_t finished) {
    if (bar) bar->Show(finished);
  };
  listener.stopRequested = [] { return InterruptingSignal() != 0; };
  listener.fewerWorkers = [&](std::size_t started, std::size_t asked, const std::string& reason) {
    SayOnce(commandLine, "only " + std::to_string(started) + " of " + std::to_string(asked) +
                             " workers could be started (" + reason + "); going on with " +
                             std::to_string(started));
  };

  SquareFeed feed(inputs, listener.stopRequested);
  UnverifiedReplacements replacements(commandLine.destinationDirectory, inputs);
  {
    std::optional<std::jthread> reader;
    if (!inputs.globeFiles.empty()) reader = StartReader(commandLine, feed);
    RunBatch(jobs.size(), WorkerCount(commandLine),
             JobWork(commandLine, inputs, feed, replacements), listener);
  }
  if (bar) bar->Clear();
  report.Flush();
  const UnverifiedReplacements::Settled settled =
      replacements.Settle(feed, jobs, WrittenKind(commandLine));
  const bool filesSound = ReportFileChecks(commandLine, inputs, feed, tally, settled.putBack);
  if (settled.putBackUnread > 0) {
    SayOnce(commandLine, "stopped before the checksums of the GLOBE 1.0 files were reached; the " +
                             Counted(settled.putBackUnread, WrittenKind(commandLine)) +
                             " written from them over earlier ones were undone");
  }
  if (tally.empty > 0) {
    SayOnce(commandLine, std::to_string(tally.empty) +
                             " squares held no data (open ocean) and were not written; "
                             "--keep-empty writes them");
  }
  if (const int signalNumber = InterruptingSignal(); signalNumber != 0) {
    SayOnce(commandLine,
            "interrupted; " + std::to_string(tally.skipped) + " tiles were not converted");
    return kInterruptedBase + signalNumber;
  }
  if (report.FailureNumber() != 0) {
    SayOnce(commandLine, "cannot write the report to standard output: " +
                             std::generic_category().message(report.FailureNumber()));
    return kSomeFailed;
  }
  const bool wroteNothingAsked = !inputs.emptyFolders.empty() && tally.converted == 0;
  return tally.allDone && filesSound && !wroteNothingAsked ? kAllConverted : kSomeFailed;
}

}  // namespace

int RunTool(Tool tool, int argc, char** argv) {
  EnsureStandardDescriptorsOpen();
  CatchInterruptions();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const ParsedCommandLine parsed = ParseCommandLine(tool, arguments);
  if (!parsed.commandLine) return UsageFailure(tool, parsed.usageError);
  const CommandLine& commandLine = *parsed.commandLine;
  if (commandLine.showHelp) {
    std::fputs(UsageText(tool).c_str(), stdout);
    return kAllConverted;
  }
  if (commandLine.showVersion) {
    std::printf("%s %s\n", ToolName(tool).c_str(), GLOBETILE_VERSION);
    return kAllConverted;
  }
  return Run(commandLine);
}

}  // namespace globetile::cli
