#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tile_fixture.h"

namespace globetile::testing {

// What a finished program left behind.
struct ProgramRun {
  int exitStatus = -1;  // -1 when it did not exit normally
  std::string standardOutput;
  std::string standardError;
};

enum class ErrorStream { kFile, kTerminal };

// Runs in the child between fork and exec, after its output is in place:
// only async-signal-safe calls (close, dup2, setrlimit, setuid ...).
using ChildPreparation = std::function<void()>;

// Runs `program` (looked up on PATH when it has no slash) in
// `workingDirectory` and waits for it. With ErrorStream::kTerminal its
// standard error is a pseudo-terminal, as when a user runs it by hand.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingDirectory,
                      ErrorStream errorStream = ErrorStream::kFile,
                      const ChildPreparation& prepareChild = {});

// A program started with its output captured in files, for tests that act on
// it while it runs.
class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& workingDirectory,
                 const ChildPreparation& prepareChild = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Waits until the program has written something to its standard output,
  // for at most 30 seconds.
  void WaitForOutput() const;
  // Waits until the program's standard error holds `text`, for at most 30
  // seconds.
  void WaitForErrorText(const std::string& text) const;
  void SendSignal(int signalNumber) const;
  ProgramRun Wait();

 private:
  TemporaryFolder capture_;
  int child_ = -1;
};

// True when `program` is an executable file in a folder on PATH.
bool IsOnPath(const std::string& program);

}  // namespace globetile::testing
