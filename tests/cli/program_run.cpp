/*
 * Starts a child program for a test, captures what it writes and reports its exit status. Standard
 * output goes to a file in a temporary folder, and standard error to a second file or, on request,
 * to a pseudo-terminal that the parent reads to its end. Both ways build the argument array before
 * forking and share ExecInChild for the child's half. The final texts are read from the files only
 * after waitpid has collected the child. RunProgram picks the way, while RunningProgram leaves the
 * child alive until Wait, so that a test can watch its files or signal it.
 */
#include "program_run.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace globetile::testing {

namespace {

// Only async-signal-safe calls: this runs in the child between fork and exec.
[[noreturn]] void ExecInChild(const std::string& program, std::vector<char*>& argv,
                              const std::filesystem::path& workingDirectory, int outputFile,
                              int errorFile, const ChildPreparation& prepareChild) {
  // A folder that cannot be entered ends in 127, the same status as a failed exec. _exit skips the
  // exit handlers and stream buffers that fork copied from the parent.
  if (chdir(workingDirectory.c_str()) != 0) _exit(127);
  // The copy made by dup2 stays open across exec, while the original closes there because of
  // O_CLOEXEC.
  dup2(outputFile, STDOUT_FILENO);
  // A negative errorFile leaves standard error on the terminal that forkpty attached.
  if (errorFile >= 0) dup2(errorFile, STDERR_FILENO);
  if (prepareChild) prepareChild();
  // A relative program with a slash is resolved from workingDirectory, since chdir has already
  // run.
  execvp(program.c_str(), argv.data());
  _exit(127);
}

int OpenCapture(const std::filesystem::path& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

// Must run before the child is waited for: a child that has filled the terminal's buffer blocks in
// write until somebody reads, and would never exit.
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

// Yields -1 for a child ended by a signal as well as for a failed waitpid; only an interrupted
// wait is repeated.
int ExitStatusOf(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps the texts alive for as long as the pointers are used.
struct ArgumentVector {
  ArgumentVector(const std::string& program, const std::vector<std::string>& arguments)
      : texts{program} {
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    // Pointers are taken once all texts are in place: a growing vector moves its strings, and
    // short ones hold their characters inside themselves. For "ls" with "-l" the array is "ls",
    // "-l", null, the null being the end mark execvp needs.
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
  }
  std::vector<std::string> texts;
  std::vector<char*> pointers;
};

std::filesystem::path OutputPath(const TemporaryFolder& capture) {
  return capture.Path() / "stdout";
}

std::filesystem::path ErrorPath(const TemporaryFolder& capture) {
  return capture.Path() / "stderr";
}

ProgramRun RunOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingDirectory,
                         const ChildPreparation& prepareChild) {
  TemporaryFolder capture;
  ArgumentVector argv(program, arguments);
  const int outputFile = OpenCapture(OutputPath(capture));
  ProgramRun run;
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    ExecInChild(program, argv.pointers, workingDirectory, outputFile, -1, prepareChild);
  }
  close(outputFile);
  // After a failed fork the result keeps status -1 and empty texts.
  if (child < 0) return run;
  run.standardError = DrainTerminal(terminal);
  close(terminal);
  run.exitStatus = ExitStatusOf(child);
  run.standardOutput = FileBytes(OutputPath(capture));
  return run;
}

// Bounded, so that a program that dies silently fails the test, not hangs it.
template <typename Condition>
void WaitUntil(const Condition& condition) {
  // Returns in the same way when time runs out, so the caller's own checks have to show that the
  // condition was not met.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

RunningProgram::RunningProgram(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& workingDirectory,
                               const ChildPreparation& prepareChild) {
  ArgumentVector argv(program, arguments);
  const int outputFile = OpenCapture(OutputPath(capture_));
  const int errorFile = OpenCapture(ErrorPath(capture_));
  child_ = fork();
  if (child_ == 0) {
    ExecInChild(program, argv.pointers, workingDirectory, outputFile, errorFile, prepareChild);
  }
  close(outputFile);
  close(errorFile);
}

RunningProgram::~RunningProgram() {
  // After Wait the number is -1, which kill would take as every process it may signal, so the test
  // for a positive number matters.
  if (child_ > 0) {
    kill(child_, SIGKILL);
    ExitStatusOf(child_);
  }
}

void RunningProgram::WaitForOutput() const {
  WaitUntil([this] {
    std::error_code ignored;
    return std::filesystem::file_size(OutputPath(capture_), ignored) != 0;
  });
}

void RunningProgram::WaitForErrorText(const std::string& text) const {
  // The whole file is read again at each try, so a text that arrives in several writes is still
  // found.
  WaitUntil([&] { return FileBytes(ErrorPath(capture_)).find(text) != std::string::npos; });
}

void RunningProgram::SendSignal(int signalNumber) const { kill(child_, signalNumber); }

ProgramRun RunningProgram::Wait() {
  ProgramRun run;
  if (child_ < 0) return run;
  run.exitStatus = ExitStatusOf(child_);
  // Forgets the collected child: the system may give its number to another process, which the
  // destructor would then kill. A second Wait returns the default result.
  child_ = -1;
  run.standardOutput = FileBytes(OutputPath(capture_));
  run.standardError = FileBytes(ErrorPath(capture_));
  return run;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingDirectory, ErrorStream errorStream,
                      const ChildPreparation& prepareChild) {
  if (errorStream == ErrorStream::kTerminal) {
    return RunOnTerminal(program, arguments, workingDirectory, prepareChild);
  }
  // The temporary lives to the end of this statement, so its capture folder outlasts the reading
  // in Wait.
  return RunningProgram(program, arguments, workingDirectory, prepareChild).Wait();
}

bool IsOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // An unset PATH counts as an empty one and finds nothing. Empty entries, as in the middle of
  // "/bin::/usr/bin", are passed over.
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace globetile::testing
