#include "cli/tool_run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "cli/batch_conversion.h"
#include "cli/descriptor_limit.h"
#include "cli/destination_folder.h"
#include "cli/durable_report.h"
#include "cli/interruption.h"
#include "cli/job_work.h"
#include "cli/large_blocks.h"
#include "cli/merged_shapes.h"
#include "cli/palette_choice.h"
#include "cli/progress_bar.h"
#include "cli/square_feed.h"
#include "cli/standard_streams.h"
#include "cli/tile_inputs.h"
#include "cli/unverified_replacements.h"
#include "engine/files/folder_lock_wait.h"
#include "engine/files/out_of_memory.h"
#include "engine/mif/mif_pair_format.h"
#include "engine/mif/mif_writer.h"
#include "engine/pass/previewed_format.h"
#include "engine/pass/square_file_pass.h"
#include "engine/shapes/contour_layer.h"
#include "engine/shapes/contour_merge.h"
#include "engine/shapes/level_breaks.h"
#include "engine/tile/square.h"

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
    // The kinds of a square are empty together: the square is counted once.
    if (outcome.empty) emptySquares.emplace(job.origin->fileIndex, job.origin->square);
    if (outcome.converted && job.origin) ++writtenFrom[job.origin->fileIndex];
  }

  bool allDone = true;
  std::size_t converted = 0;
  std::size_t skipped = 0;
  std::set<std::pair<std::size_t, Square>> emptySquares;  // GLOBE 1.0 file and square
  std::vector<std::size_t> writtenFrom;                   // by GLOBE 1.0 file
};

std::string WrittenKind(const CommandLine& commandLine) {
  return commandLine.tool == Tool::kCut ? "tile" : "pair";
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
    // Merged squares are written only with a merged pair, which a file that
    // failed keeps from being written.
    if (const std::size_t count = tally.writtenFrom[index];
        count > 0 && commandLine.plan.mergeName.empty()) {
      text += text.empty() ? "" : "; ";
      text += WrittenBeforeTheDamage(count, putBack[index], WrittenKind(commandLine),
                                     check.outOfMemory ? kMemoryRanOut : kDamageShowed);
    }
    if (!text.empty()) PrintLine(stderr, inputs.globeFiles[index].path, text);
  }
  return allSound;
}

void SayOnce(Tool tool, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", ToolName(tool).c_str(), text.c_str());
}

void SayOnce(const CommandLine& commandLine, const std::string& text) {
  SayOnce(commandLine.tool, text);
}

// Standard output that could not take the report, a full disk for one, fails
// the run whatever else went well.
int ReportNotWritten(Tool tool, const ReportOutput& report) {
  SayOnce(tool, "cannot write the report to standard output: " +
                    std::generic_category().message(report.FailureNumber()));
  return kSomeFailed;
}

// The text of --help or --version, which fails like any report that cannot
// be written.
int PrintAnswer(Tool tool, const std::string& text) {
  ReportOutput report;
  report.Print(text);
  return report.FailureNumber() != 0 ? ReportNotWritten(tool, report) : kAllConverted;
}

// The lines a merged map of contours joined across its squares' edges, as
// the tail of its merged output; how many.
std::uint64_t WriteJoinedLines(ContourMerge& contourMerge, TileKind kind, unsigned workers,
                               ObjectSink& sink) {
  std::uint64_t objects = 0;
  contourMerge.Join(kind, workers, [&](const LineObject& line) {
    sink.WriteLineObject(line);
    ++objects;
  });
  return objects;
}

// "1 square held no data ... was not written", "3 squares held ... were".
std::string EmptySquaresText(std::size_t count) {
  const bool one = count == 1;
  return std::to_string(count) + (one ? " square" : " squares") +
         " held no data (open ocean) and " + (one ? "was" : "were") +
         " not written; --keep-empty writes " + (one ? "it" : "them");
}

unsigned WorkerCount(const CommandLine& commandLine) {
  if (commandLine.workerCount != 0) return commandLine.workerCount;
  return std::max(1u, std::thread::hardware_concurrency());
}

// No more workers than the jobs, and than the limit on open files holds,
// which is said once: each worker beyond it would fail its jobs.
unsigned WorkersToStart(const CommandLine& commandLine, std::size_t jobCount) {
  const auto asked =
      static_cast<unsigned>(std::clamp<std::size_t>(jobCount, 1, WorkerCount(commandLine)));
  const DescriptorFit fit = FitWorkersToDescriptorLimit(asked);
  if (fit.workers < asked) {
    SayOnce(commandLine, "only " + std::to_string(fit.workers) + " of " + std::to_string(asked) +
                             " workers run within the limit of " + std::to_string(fit.limit) +
                             " open files (ulimit -n)");
  }
  return fit.workers;
}

std::nullopt_t ReadOnDemand(const CommandLine& commandLine, SquareFeed& feed,
                            const std::string& reason) {
  feed.ReadOnDemand();
  SayOnce(commandLine, "cannot start a thread to read the GLOBE 1.0 files (" + reason +
                           "); the workers read them");
  return std::nullopt;
}

// The thread that reads the GLOBE 1.0 files; where none can be started, the
// jobs read them themselves.
std::optional<std::jthread> StartReader(const CommandLine& commandLine, SquareFeed& feed) {
  try {
    return std::jthread([&feed] { feed.Run(); });
  } catch (const std::system_error& refused) {
    return ReadOnDemand(commandLine, feed, refused.code().message());
  } catch (const std::bad_alloc&) {
    return ReadOnDemand(commandLine, feed, std::generic_category().message(ENOMEM));
  }
}

// Folders that held nothing to work on are named, so that a mistyped folder
// does not pass for a finished run.
void ReportEmptyFolders(const CommandLine& commandLine, const ExpandedInputs& inputs) {
  const char* what = commandLine.tool == Tool::kCut ? "No GLOBE 1.0 file in this folder"
                                                    : "No tile or GLOBE 1.0 file in this folder";
  for (const std::string& folder : inputs.emptyFolders) PrintLine(stderr, folder, what);
}

// Files that look like tiles but fail the name rules, once per folder: a
// mistyped name is not converted, and the run must not pass for complete.
void ReportMisnamedFiles(const ExpandedInputs& inputs) {
  for (const MisnamedFiles& files : inputs.misnamedFiles) {
    const std::string text =
        files.count == 1
            ? "1 file named like a tile fails the tile name rules and was not converted: " +
                  files.example
            : std::to_string(files.count) +
                  " files named like tiles fail the tile name rules and were not converted, "
                  "such as " +
                  files.example;
    PrintLine(stderr, files.folder, text);
  }
}

// Tiles that hold nothing of the --box are left out of the map as asked,
// said once, so that a box that misses a tile meant for it does not pass
// unseen.
void ReportTilesOutsideBox(const CommandLine& commandLine, const ExpandedInputs& inputs) {
  const std::vector<std::string>& tiles = inputs.tilesOutsideBox;
  if (tiles.empty()) return;
  const std::string box = "--box " + commandLine.boxText;
  SayOnce(commandLine, tiles.size() == 1
                           ? "1 tile lies outside " + box + " and was not read: " + tiles.front()
                           : std::to_string(tiles.size()) + " tiles lie outside " + box +
                                 " and were not read, such as " + tiles.front());
}

bool AllRead(const SquareFeed& feed, const ExpandedInputs& inputs) {
  for (std::size_t index = 0; index < inputs.globeFiles.size(); ++index) {
    if (!feed.CheckOf(index).failure.empty()) return false;
  }
  return true;
}

// No file in a folder was refused for its name, and the files given hold
// every square asked for.
bool AllFound(const ExpandedInputs& inputs) {
  return inputs.misnamedFiles.empty() && inputs.uncoveredSquares.empty();
}

// Why no merged pair may be written, whatever its squares came to: a file
// it takes from was damaged, or an input given is not in it (missing,
// refused, skipped, a box that the files given hold only in part).
std::string MergeLacks(const SquareFeed& feed, const ExpandedInputs& inputs) {
  if (!AllRead(feed, inputs)) return "a GLOBE 1.0 file it takes from was not read soundly";
  const bool inputLeftOut =
      !AllFound(inputs) || std::any_of(inputs.jobs.begin(), inputs.jobs.end(),
                                       [](const TileJob& job) { return !job.problem.empty(); });
  return inputLeftOut ? "not every tile of it was converted" : std::string();
}

// "16 squares merged into 155114 objects".
std::string MergedText(const MergedOutcome& outcome) {
  return Counted(outcome.squares, "square") + " merged into " +
         Counted(static_cast<std::size_t>(outcome.objects), "object");
}

// What became of the merged pairs, each said once; true when none failed.
bool ReportMergedPairs(const CommandLine& commandLine, const std::vector<MergedOutcome>& outcomes) {
  bool allWritten = true;
  for (const MergedOutcome& outcome : outcomes) {
    const std::string were = outcome.plural ? " were" : " was";
    if (outcome.empty) {
      SayOnce(commandLine, outcome.names + " would hold no object and" + were +
                               " not written; --keep-empty writes " +
                               (outcome.plural ? "them" : "it"));
    } else if (!outcome.failure.empty()) {
      SayOnce(commandLine, outcome.names + were + " not written: " + outcome.failure);
      allWritten = false;
    } else if (InterruptingSignal() != 0) {
      SayOnce(commandLine, outcome.names + were + " written: the stop came once " +
                               (outcome.plural ? "their" : "its") + " commit had begun");
    }
    if (outcome.Written() && !commandLine.plan.preview) {
      if (const std::string note = PictureLeftBeside(outcome.firstPath); !note.empty()) {
        SayOnce(commandLine, note);
      }
    }
  }
  return allWritten;
}

// What --merge asks of the run's format: every job that is not refused
// before it starts, per kind, into one group of files.
MergeRequest MergeRequestOf(const CommandLine& commandLine, const std::vector<TileJob>& jobs,
                            std::function<bool()> stopRequested) {
  MergeRequest request;
  request.name = commandLine.plan.mergeName;
  request.folder = commandLine.plan.destination;
  request.box = commandLine.plan.options.box;
  request.keepEmpty = commandLine.keepEmpty;
  request.stopRequested = std::move(stopRequested);
  request.jobs.reserve(jobs.size());
  for (const TileJob& job : jobs) {
    request.jobs.push_back(job.problem.empty() ? std::optional(job.tile) : std::nullopt);
  }
  return request;
}

// What a run's inputs cannot be run for: the exit status of its usage
// error, or nothing, and the run goes on once what it will leave out is
// said.
std::optional<int> RefusedRun(const CommandLine& commandLine, const ExpandedInputs& inputs) {
  if (!inputs.unusableChoice.empty()) {
    for (const std::size_t index : inputs.globe10FilesNotFound) {
      PrintLine(stderr, inputs.jobs[index].label, inputs.jobs[index].problem);
    }
    return UsageFailure(commandLine.tool, inputs.unusableChoice);
  }
  if (const std::string problem = CreateDestination(commandLine.plan.destination);
      !problem.empty()) {
    return UsageFailure(commandLine.tool, problem);
  }
  ReportEmptyFolders(commandLine, inputs);
  ReportMisnamedFiles(inputs);
  ReportTilesOutsideBox(commandLine, inputs);
  for (const std::string& text : inputs.uncoveredSquares) SayOnce(commandLine, text);
  return std::nullopt;
}

// The merged output of --merge, with the shapes it joins across squares as
// its tail; nothing merged without --merge.
class RunMerge {
 public:
  RunMerge(const CommandLine& commandLine, const std::vector<TileJob>& jobs,
           const std::function<bool()>& stopRequested)
      : shapes_(jobs, Merges(commandLine) && commandLine.plan.options.bands) {
    if (!Merges(commandLine)) return;
    MergeRequest request = MergeRequestOf(commandLine, jobs, stopRequested);
    const bool bands = commandLine.plan.options.bands != nullptr;
    if (commandLine.plan.options.contours) contours_.emplace(*commandLine.plan.options.contours);
    // With both layers in one run, the joined polygons and then the lines.
    if (bands || contours_) {
      const unsigned workers = WorkerCount(commandLine);
      request.tail = [this, workers, bands](TileKind kind, ObjectSink& sink) {
        std::uint64_t objects = bands ? shapes_.WriteJoined(kind, workers, sink) : 0;
        if (contours_) objects += WriteJoinedLines(*contours_, kind, workers, sink);
        return objects;
      };
    }
    output_ = commandLine.plan.Format().Merged(request);
  }
  RunMerge(const RunMerge&) = delete;
  RunMerge& operator=(const RunMerge&) = delete;

  MergedOutput* Output() const { return output_.get(); }
  bool MergesAny() const { return output_ && output_->MergesAny(); }
  MergedShapes& Shapes() { return shapes_; }
  ContourMerge* Contours() { return contours_ ? &*contours_ : nullptr; }

 private:
  static bool Merges(const CommandLine& commandLine) { return !commandLine.plan.mergeName.empty(); }

  MergedShapes shapes_;
  std::optional<ContourMerge> contours_;
  std::unique_ptr<MergedOutput> output_;
};

// Once the jobs are done and reported: the kept files put back or let go,
// what the GLOBE 1.0 files' checks found, and the run's exit status.
int FinalStatus(const CommandLine& commandLine, const ExpandedInputs& inputs,
                const SquareFeed& feed, const RunTally& tally, UnverifiedReplacements& replacements,
                const ReportOutput& report, bool writtenAndSynced) {
  const UnverifiedReplacements::KeptOutcome keptOutcome =
      replacements.PutBackOrLetGo(feed, inputs.jobs, WrittenKind(commandLine));
  const bool filesSound = ReportFileChecks(commandLine, inputs, feed, tally, keptOutcome.putBack);
  if (keptOutcome.putBackUnread > 0) {
    SayOnce(commandLine, "stopped before the checksums of the GLOBE 1.0 files were reached; the " +
                             Counted(keptOutcome.putBackUnread, WrittenKind(commandLine)) +
                             " written from them over earlier ones were undone");
  }
  if (!tally.emptySquares.empty())
    SayOnce(commandLine, EmptySquaresText(tally.emptySquares.size()));
  if (const int signalNumber = InterruptingSignal(); signalNumber != 0) {
    SayOnce(commandLine,
            "interrupted; " + std::to_string(tally.skipped) + " tiles were not converted");
    return kInterruptedBase + signalNumber;
  }
  if (report.FailureNumber() != 0) return ReportNotWritten(commandLine.tool, report);
  const bool wroteNothingAsked = !inputs.emptyFolders.empty() && tally.converted == 0;
  return tally.allDone && filesSound && !wroteNothingAsked && AllFound(inputs) && writtenAndSynced
             ? kAllConverted
             : kSomeFailed;
}

int Run(const CommandLine& commandLine) {
  ExpandedInputs inputs = ExpandInputs(commandLine);
  if (const std::optional<int> refused = RefusedRun(commandLine, inputs)) return *refused;
  const std::vector<TileJob>& jobs = inputs.jobs;

  std::optional<ProgressBar> bar;
  if (!commandLine.quiet && isatty(fileno(stderr))) bar.emplace(stderr, jobs.size());
  std::mutex barInUse;  // the reports and a worker's word that it waits for a lock
  ReportOutput report;
  RunTally tally(inputs.globeFiles.size());
  const auto stopRequested = [] { return InterruptingSignal() != 0; };
  RunMerge merge(commandLine, jobs, stopRequested);
  // A merged run's lines claim its merged pairs: with --sync they wait for
  // their commit and the sync after it.
  const auto syncInterval =
      merge.MergesAny() ? std::chrono::steady_clock::duration::max() : DurableReport::kSyncInterval;
  DurableReport durable(
      commandLine.sync ? std::optional(commandLine.plan.destination) : std::nullopt,
      [&](std::size_t jobIndex, const TileOutcome& outcome) {
        const std::lock_guard guard(barInUse);
        if (bar) bar->Clear();
        PrintOutcome(report, jobs[jobIndex], outcome);
      },
      [&](const std::string& failure) {
        const std::lock_guard guard(barInUse);
        if (bar) bar->Clear();
        SayOnce(commandLine, failure);
      },
      syncInterval);
  BatchListener listener;
  listener.reportInOrder = [&](std::size_t jobIndex, const TileOutcome& outcome) {
    tally.Count(jobs[jobIndex], outcome);
    durable.Add(jobIndex, outcome);
  };
  listener.progress = [&](std::size_t finished) {
    durable.CatchUp();
    const std::lock_guard guard(barInUse);
    if (bar) bar->Show(finished);
  };
  listener.stopRequested = stopRequested;
  SetFolderLockWait({listener.stopRequested, [&](const std::string& folder) {
                       const std::lock_guard guard(barInUse);
                       if (bar) bar->Clear();
                       SayOnce(commandLine,
                               "waiting for another run writing into " + QuotedLabel(folder));
                     }});
  listener.fewerWorkers = [&](std::size_t started, std::size_t asked, const std::string& reason) {
    SayOnce(commandLine, "only " + std::to_string(started) + " of " + std::to_string(asked) +
                             " workers could be started (" + reason + "); going on with " +
                             std::to_string(started));
  };

  SquareFeed feed(inputs, listener.stopRequested);
  UnverifiedReplacements replacements(commandLine.plan.destination, inputs);
  {
    std::optional<std::jthread> reader;
    if (!inputs.globeFiles.empty()) reader = StartReader(commandLine, feed);
    RunBatch(jobs.size(), WorkersToStart(commandLine, jobs.size()),
             JobWork(commandLine, inputs, feed, replacements, merge.Output(), merge.Shapes(),
                     merge.Contours()),
             listener);
  }
  MergedOutput* merged = merge.Output();
  const std::vector<MergedOutcome> mergedPairs =
      merged ? merged->Commit(MergeLacks(feed, inputs), {}) : std::vector<MergedOutcome>();
  const bool mergedWritten = ReportMergedPairs(commandLine, mergedPairs);
  durable.Finish();
  // After the lines of their squares, which a sync may have held.
  for (const MergedOutcome& outcome : mergedPairs) {
    if (outcome.Written()) report.PrintLine(outcome.names, MergedText(outcome));
  }
  SetFolderLockWait({});
  if (bar) bar->Clear();
  report.Flush();
  return FinalStatus(commandLine, inputs, feed, tally, replacements, report,
                     mergedWritten && durable.AllSynced());
}

// The run in its format for its plan's objects, in the palette's colours,
// with its preview beside it if asked.
int RunInFormat(CommandLine& commandLine) {
  commandLine.plan.format = PlannedFormat(*commandLine.format, commandLine.plan);
  return Run(commandLine);
}

int RunCommandLine(Tool tool, int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const ParsedCommandLine parsed = ParseCommandLine(tool, arguments);
  if (!parsed.commandLine) return UsageFailure(tool, parsed.usageError);
  CommandLine commandLine = *parsed.commandLine;
  if (commandLine.showHelp) return PrintAnswer(tool, UsageText(tool));
  if (commandLine.showVersion) {
    return PrintAnswer(tool, ToolName(tool) + " " + GLOBETILE_VERSION + "\n");
  }
  std::shared_ptr<const ColourTable> paletteTable;
  if (!commandLine.palette.empty()) {
    PaletteChoice palette = ChoosePalette(commandLine.palette);
    if (!palette.colours) return UsageFailure(tool, palette.problem);
    commandLine.plan.palette = std::move(palette.colours);
    paletteTable = std::move(palette.table);
  }
  const std::vector<double> levels = commandLine.breaksGiven ? commandLine.breaks
                                     : paletteTable          ? BreaksOfPalette(*paletteTable)
                                                    : BreaksEvery(kDefaultBandInterval).breaks;
  if (commandLine.bands) {
    commandLine.plan.options.bands =
        std::make_shared<const BandLayer>(MakeBandLayer(levels, paletteTable.get()));
  }
  if (commandLine.contours) {
    // Levels of an interval, the default's too, count index contours in it.
    const std::optional<double> interval = commandLine.breaksGiven || paletteTable
                                               ? commandLine.interval
                                               : std::optional<double>(kDefaultBandInterval);
    commandLine.plan.options.contours = std::make_shared<const ContourLayer>(
        MakeContourLayer(levels, interval, commandLine.indexEvery, paletteTable.get()));
  }
  if (!commandLine.bands || !commandLine.contours || !commandLine.format->layersApart) {
    return RunInFormat(commandLine);
  }
  // Both layers into files of their own: a run of each, the bands' first; a
  // stop ends both.
  CommandLine bands = commandLine;
  bands.contours = false;
  bands.plan.options.contours = nullptr;
  CommandLine contours = std::move(commandLine);
  contours.bands = false;
  contours.plan.options.bands = nullptr;
  const int bandsStatus = RunInFormat(bands);
  if (InterruptingSignal() != 0) return bandsStatus;
  return std::max(bandsStatus, RunInFormat(contours));
}

}  // namespace

int RunTool(Tool tool, int argc, char** argv) {
  GiveLargeBlocksBackWhenFreed();
  EnsureStandardDescriptorsOpen();
  CatchInterruptions();
  // The last stop for memory that runs out where no job catches it (the
  // command line, the palette, the reports): the files written are whole,
  // and the run fails.
  const std::string name = ToolName(tool);
  try {
    return RunCommandLine(tool, argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), kOutOfMemory.data());
    return kSomeFailed;
  }
}

}  // namespace globetile::cli
