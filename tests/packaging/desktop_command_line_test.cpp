// The desktop program's command line, run as a user runs it: --help, --version
// and a usage error answer on the terminal and exit without opening a window.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"

namespace globetile::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A window that opened by mistake would wait for a user; timeout(1) ends such
// a run with status 124, which fails every expectation below.
constexpr auto kHangGuardSeconds = "60";

// Runs the program with `environment` (env(1) arguments: "-u NAME" or
// "NAME=VALUE") put in place first.
ProgramRun RunDesktopProgram(const std::vector<std::string>& environment,
                             const std::vector<std::string>& arguments) {
  std::vector<std::string> command = environment;
  command.insert(command.end(), {"timeout", kHangGuardSeconds, GLOBETILE_PROGRAM_PATH});
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunProgram("env", command, std::filesystem::current_path());
}

// Qt's offscreen platform stands in for a display.
ProgramRun RunWithDisplay(const std::vector<std::string>& arguments) {
  return RunDesktopProgram({"QT_QPA_PLATFORM=offscreen"}, arguments);
}

ProgramRun RunWithoutDisplay(const std::vector<std::string>& arguments) {
  return RunDesktopProgram({"-u", "QT_QPA_PLATFORM", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"},
                           arguments);
}

void ExpectHelp(const ProgramRun& run) {
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_THAT(run.standardOutput, HasSubstr("Usage: "));
  for (const char* option : {"--help", "--help-all", "--version"}) {
    EXPECT_THAT(run.standardOutput, HasSubstr(option));
  }
}

void ExpectVersion(const ProgramRun& run) {
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.standardOutput, "globetile " GLOBETILE_VERSION "\n");
}

void ExpectUsageError(const ProgramRun& run, const std::string& culprit) {
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_THAT(run.standardOutput, IsEmpty());
  EXPECT_THAT(run.standardError, HasSubstr("globetile: "));
  EXPECT_THAT(run.standardError, HasSubstr(culprit));
  EXPECT_THAT(run.standardError, HasSubstr("globetile --help"));
}

TEST(DesktopCommandLine, HelpAndVersionAnswerAndExit) {
  ExpectHelp(RunWithDisplay({"--help"}));
  ExpectHelp(RunWithDisplay({"-h"}));
  ExpectVersion(RunWithDisplay({"--version"}));
  ExpectVersion(RunWithDisplay({"-v"}));

  const ProgramRun helpAll = RunWithDisplay({"--help-all"});
  EXPECT_EQ(helpAll.exitStatus, 0);
  EXPECT_THAT(helpAll.standardOutput, HasSubstr("-platform"));
}

// One PATH is the start's choice (the windows' tests); a second is too many.
TEST(DesktopCommandLine, UnknownOptionsAndASecondPathAreUsageErrors) {
  ExpectUsageError(RunWithDisplay({"--bogus"}), "bogus");
  ExpectUsageError(RunWithDisplay({"-x"}), "x");
  ExpectUsageError(RunWithDisplay({"E006N45.AVG", "E007N45.AVG"}), "E007N45.AVG");
  ExpectUsageError(RunWithDisplay({"--version", "--bogus"}), "bogus");
}

// Qt takes its own options before the program reads the rest.
TEST(DesktopCommandLine, QtOptionsAreTakenBeforeTheProgramsOwn) {
  ExpectVersion(RunWithDisplay({"-platform", "offscreen", "--version"}));
  ExpectUsageError(RunWithDisplay({"-platform", "offscreen", "--bogus"}), "bogus");
}

TEST(DesktopCommandLine, WithoutDisplayOnlyTheAnswersWork) {
  ExpectHelp(RunWithoutDisplay({"--help"}));
  ExpectVersion(RunWithoutDisplay({"--version"}));
  ExpectUsageError(RunWithoutDisplay({"--bogus"}), "bogus");

  const ProgramRun windows = RunWithoutDisplay({});
  EXPECT_EQ(windows.exitStatus, 1);
  EXPECT_THAT(windows.standardError, HasSubstr("no display"));
}

// With its windows open, the program ignores SIGXFSZ, so that a pair
// outgrowing ulimit -f fails in the report window instead of ending the
// program (the report's side is the report window's test). Read from the
// process's own record of the signals it ignores.
TEST(DesktopCommandLine, RunningProgramIgnoresTheFileSizeLimitsSignal) {
  if (!std::filesystem::exists("/proc/self/status")) GTEST_SKIP() << "no /proc here";
  // SIGXFSZ is signal 25 on Linux: bit 24 of the mask.
  const std::string script = std::string(GLOBETILE_PROGRAM_PATH) +
                             " & program=$!\n"
                             "for attempt in $(seq 100); do\n"
                             "  ignored=$(awk '/^SigIgn/ { print $2 }' /proc/$program/status)\n"
                             "  if [ $((0x$ignored >> 24 & 1)) -eq 1 ]; then break; fi\n"
                             "  sleep 0.1\n"
                             "done\n"
                             "kill $program\n"
                             "echo \"$((0x$ignored >> 24 & 1))\"\n";
  const ProgramRun watched = RunProgram("env", {"QT_QPA_PLATFORM=offscreen", "sh", "-c", script},
                                        std::filesystem::current_path());
  EXPECT_EQ(watched.standardOutput, "1\n") << watched.standardError;
}

}  // namespace
}  // namespace globetile::testing
