// globetile-peak-memory REPORT PROGRAM [ARGUMENT ...]
// Runs PROGRAM with its arguments, writes its peak resident set size in
// kilobytes to the file REPORT and exits with the program's exit status, so
// that a script can compare the memory of two runs without GNU time.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: globetile-peak-memory REPORT PROGRAM [ARGUMENT ...]\n", stderr);
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) {
    std::perror("wait4");
    return 2;
  }
  std::ofstream report(argv[1], std::ios::trunc);
  report << usage.ru_maxrss << '\n';
  if (!report.flush()) {
    std::perror(argv[1]);
    return 2;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
