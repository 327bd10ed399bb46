#include "command_line.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace globetile::cli {

namespace {

constexpr unsigned kMostWorkers = 1024;

ParsedCommandLine UsageError(std::string problem) { return {std::nullopt, std::move(problem)}; }

std::optional<unsigned> WorkerCount(const std::string& text) {
  unsigned count = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, count);
  if (error != std::errc() || stop != end || count == 0 || count > kMostWorkers)
    return std::nullopt;
  return count;
}

// Why `path` cannot take the output, in the system's words; empty when it is
// a folder. A path that names a file is there, so "does not exist" would
// mislead.
std::string DestinationProblem(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) return error.message();
  if (!std::filesystem::exists(status)) {
    return std::make_error_code(std::errc::no_such_file_or_directory).message();
  }
  if (!std::filesystem::is_directory(status)) {
    return std::make_error_code(std::errc::not_a_directory).message();
  }
  return {};
}

// Walks the arguments; options that take a value accept it attached ("-j4")
// or as the next argument ("-j 4").
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  ParsedCommandLine Run() {
    bool optionsEnded = false;
    for (index_ = 0; index_ < arguments_.size(); ++index_) {
      const std::string& argument = arguments_[index_];
      if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
        result_.inputs.push_back(argument);
      } else if (argument == "--") {
        optionsEnded = true;
      } else if (!TakeOption(argument)) {
        return UsageError(problem_);
      }
    }
    if (result_.showHelp || result_.showVersion) return {result_, {}};
    if (result_.inputs.empty()) return UsageError("no tile or folder given");
    if (const std::string problem = DestinationProblem(result_.destinationDirectory);
        !problem.empty()) {
      return UsageError("the destination folder " + result_.destinationDirectory + ": " + problem);
    }
    return {result_, {}};
  }

 private:
  bool TakeOption(const std::string& argument) {
    if (argument == "--fuse") return Set(result_.fuseEqualCells);
    if (argument == "--all-values") return Set(result_.allValues);
    if (argument == "-q") return Set(result_.quiet);
    if (argument == "--help" || argument == "-h") return Set(result_.showHelp);
    if (argument == "--version") return Set(result_.showVersion);
    if (argument.starts_with("-o")) return TakeDestination(argument);
    if (argument.starts_with("-j")) return TakeWorkerCount(argument);
    return Fail("unknown option " + argument);
  }

  bool TakeDestination(const std::string& argument) {
    const std::optional<std::string> value = ValueOf(argument);
    if (!value) return false;
    result_.destinationDirectory = *value;
    return true;
  }

  bool TakeWorkerCount(const std::string& argument) {
    const std::optional<std::string> value = ValueOf(argument);
    if (!value) return false;
    const std::optional<unsigned> count = WorkerCount(*value);
    if (!count) return Fail("-j wants a whole number of workers from 1 to 1024, not " + *value);
    result_.workerCount = *count;
    return true;
  }

  // The text after a two-character option, or the next argument.
  std::optional<std::string> ValueOf(const std::string& argument) {
    if (argument.size() > 2) return argument.substr(2);
    if (index_ + 1 < arguments_.size()) return arguments_[++index_];
    Fail(argument + " needs a value");
    return std::nullopt;
  }

  static bool Set(bool& flag) {
    flag = true;
    return true;
  }

  bool Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  const std::vector<std::string>& arguments_;
  std::size_t index_ = 0;
  CommandLine result_;
  std::string problem_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  return Parser(arguments).Run();
}

std::string UsageText() {
  return "Usage: globetile-convert [--fuse] [--all-values] [-o DIR] [-j N] [-q] TILE|DIR ...\n"
         "Converts GLOBE elevation tiles into MapInfo .mif/.mid pairs.\n"
         "\n"
         "  --fuse        fuse horizontal cells with equal values into one rectangle\n"
         "  --all-values  convert every value, not only those above sea level\n"
         "  -o DIR        write the pairs into DIR (default: the current directory)\n"
         "  -j N          convert N tiles at a time (default: one per core)\n"
         "  -q            show no progress bar\n"
         "  --help        show this text and exit\n"
         "  --version     show the version and exit\n"
         "\n"
         "A DIR argument stands for every tile directly in it. Exit status: 0 when every\n"
         "tile converted, 1 when any failed, 2 for a usage error.\n";
}

}  // namespace globetile::cli
