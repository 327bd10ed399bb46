#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace globetile::testing {

// What a finished program left behind.
struct ProgramRun {
  int exitStatus = -1;  // -1 when it did not exit normally
  std::string standardOutput;
  std::string standardError;
};

enum class ErrorStream { kFile, kTerminal };

// Runs `program` (looked up on PATH when it has no slash) in
// `workingDirectory` and waits for it. With ErrorStream::kTerminal its
// standard error is a pseudo-terminal, as when a user runs it by hand.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingDirectory,
                      ErrorStream errorStream = ErrorStream::kFile);

// True when `program` is an executable file in a folder on PATH.
bool IsOnPath(const std::string& program);

}  // namespace globetile::testing
