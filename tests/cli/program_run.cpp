#include "program_run.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "tile_fixture.h"

namespace globetile::testing {

namespace {

// Only async-signal-safe calls: this runs in the child between fork and exec.
[[noreturn]] void ExecInChild(const std::string& program, std::vector<char*>& argv,
                              const std::filesystem::path& workingDirectory, int outputFile,
                              int errorFile) {
  if (chdir(workingDirectory.c_str()) != 0) _exit(127);
  dup2(outputFile, STDOUT_FILENO);
  if (errorFile >= 0) dup2(errorFile, STDERR_FILENO);
  execvp(program.c_str(), argv.data());
  _exit(127);
}

int OpenCapture(const std::filesystem::path& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

std::string DrainTerminal(int terminal) {
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(terminal, chunk, sizeof chunk);
    if (got > 0) {
      text.append(chunk, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return text;  // EIO once the child has closed its side
    }
  }
}

int ExitStatusOf(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingDirectory, ErrorStream errorStream) {
  TemporaryFolder capture;
  const auto outputPath = capture.Path() / "stdout";
  const auto errorPath = capture.Path() / "stderr";
  std::vector<std::string> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  const int outputFile = OpenCapture(outputPath);
  ProgramRun run;
  if (errorStream == ErrorStream::kTerminal) {
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) ExecInChild(program, argv, workingDirectory, outputFile, -1);
    close(outputFile);
    if (child < 0) return run;
    run.standardError = DrainTerminal(terminal);
    close(terminal);
    run.exitStatus = ExitStatusOf(child);
  } else {
    const int errorFile = OpenCapture(errorPath);
    const pid_t child = fork();
    if (child == 0) ExecInChild(program, argv, workingDirectory, outputFile, errorFile);
    close(outputFile);
    close(errorFile);
    if (child < 0) return run;
    run.exitStatus = ExitStatusOf(child);
    run.standardError = ReadBytes(errorPath);
  }
  run.standardOutput = ReadBytes(outputPath);
  return run;
}

bool IsOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace globetile::testing
