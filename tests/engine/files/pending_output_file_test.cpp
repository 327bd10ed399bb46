// Both ways of writing a file before it takes its final name: without a name
// (O_TMPFILE, where the system and the file system have it) and under a
// hidden temporary name. Whichever is used, the final name shows either the
// old file or the whole new one, and nothing else is left behind.
#include "engine/files/pending_output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tile_fixture.h"

namespace globetile {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::FileNamesIn;
using testing::TemporaryFolder;
using testing::WriteBytes;

constexpr const char* kNamedFilesVariable = "GLOBETILE_NAMED_TEMPORARY_FILES";
constexpr const char* kFinalName = "E010N45a.mif";

struct Way {
  const char* name;
  bool named;          // asked for named temporary files
  const char* parent;  // of the test folder; "" for the system's temporary directory
};

const char* NamedFilesValue(const Way& way) { return way.named ? "1" : nullptr; }

std::ostream& operator<<(std::ostream& out, const Way& way) { return out << way.name; }

// Sets (or, for a null `value`, clears) an environment variable for as long
// as it lives; the suite may run with the variable set.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* previous = std::getenv(name)) previous_ = previous;
    Set(value);
  }
  ~ScopedVariable() { Set(previous_ ? previous_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const char* value) const {
    if (value) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
  }

  const char* name_;
  std::optional<std::string> previous_;
};

// Whether another process could lock the file at `path` right now.
bool AnotherProcessCouldLock(const fs::path& path) {
  const pid_t child = fork();
  if (child == 0) {
    const int descriptor = open(path.c_str(), O_RDONLY);
    _exit(descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PendingOutput : public ::testing::TestWithParam<Way> {
 protected:
  void SetUp() override {
    if (!GetParam().named && !UnnamedFilesBuilt()) {
      GTEST_SKIP() << "this build writes named temporary files only";
    }
    if (*GetParam().parent) {
      if (!fs::is_directory(GetParam().parent))
        GTEST_SKIP() << GetParam().parent << " is no folder";
      // The folder is made where the system's temporary directory is said to
      // be.
      temporaryDirectory_.emplace("TMPDIR", GetParam().parent);
    }
    folder_.emplace();
    ASSERT_TRUE(folder_->Text().starts_with(GetParam().parent)) << folder_->Text();
  }

  std::string FinalPath() const { return (folder_->Path() / kFinalName).string(); }
  std::vector<std::string> Files() const { return FileNamesIn(folder_->Path()); }

  // A file written with `text` and finished, not yet committed.
  static void WriteAndFinish(PendingOutputFile& file, const std::string& text) {
    ASSERT_TRUE(file.IsOpen()) << file.Error();
    file.Output().Append(text);
    ASSERT_TRUE(file.Finish()) << file.Error();
  }

  ScopedVariable choice_{kNamedFilesVariable, NamedFilesValue(GetParam())};
  std::optional<ScopedVariable> temporaryDirectory_;
  std::optional<TemporaryFolder> folder_;
};

TEST_P(PendingOutput, WhileWrittenTheFileIsHiddenAndNoLongerThanTheFinalName) {
  PendingOutputFile file(FinalPath());
  ASSERT_TRUE(file.IsOpen()) << file.Error();
  file.Output().Append("new");
  ASSERT_TRUE(file.Output().Flush());
  const std::vector<std::string> files = Files();
  if (GetParam().named) {
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].starts_with(".gt")) << files[0];
    EXPECT_EQ(files[0].size(), std::string(kFinalName).size()) << files[0];
  } else {
    EXPECT_EQ(files, std::vector<std::string>{}) << "the file has a name before its commit";
  }
}

TEST_P(PendingOutput, CommitShowsTheWholeFileUnderItsFinalNameOnly) {
  {
    PendingOutputFile file(FinalPath());
    WriteAndFinish(file, "new");
    EXPECT_EQ(Files().size(), GetParam().named ? 1u : 0u);
    ASSERT_TRUE(file.Commit()) << file.Error();
  }
  EXPECT_EQ(FileBytes(FinalPath()), "new");
  EXPECT_EQ(Files(), std::vector<std::string>{kFinalName});
}

TEST_P(PendingOutput, FileNotCommittedLeavesNothingAndTheOldFileAsItWas) {
  WriteBytes(FinalPath(), "old");
  {
    PendingOutputFile file(FinalPath());
    WriteAndFinish(file, "new");
  }
  EXPECT_EQ(FileBytes(FinalPath()), "old");
  EXPECT_EQ(Files(), std::vector<std::string>{kFinalName});
}

// Another process may create the final name after this one found it free
// (a file without a name is then linked where the name is free); the commit
// replaces that file all the same.
TEST_P(PendingOutput, FinalNameTakenAfterTheFinishIsReplaced) {
  {
    PendingOutputFile file(FinalPath());
    WriteAndFinish(file, "new");
    WriteBytes(FinalPath(), "theirs");
    ASSERT_TRUE(file.Commit()) << file.Error();
  }
  EXPECT_EQ(FileBytes(FinalPath()), "new");
  EXPECT_EQ(Files(), std::vector<std::string>{kFinalName});
}

// A run that settles what dead runs left removes the temporary files it can
// lock: a live writer's must stay locked until it is named.
TEST_P(PendingOutput, NamedFileIsLockedAgainstOtherProcessesWhileWritten) {
  if (!GetParam().named) GTEST_SKIP() << "a file without a name cannot be found";
  PendingOutputFile file(FinalPath());
  WriteAndFinish(file, "new");
  ASSERT_EQ(Files().size(), 1u);
  EXPECT_FALSE(AnotherProcessCouldLock(folder_->Path() / Files()[0]));
}

INSTANTIATE_TEST_SUITE_P(Ways, PendingOutput,
                         ::testing::Values(Way{"UnnamedInTheTemporaryFolder", false, ""},
                                           Way{"UnnamedOnTmpfs", false, "/dev/shm"},
                                           Way{"NamedInTheTemporaryFolder", true, ""},
                                           Way{"NamedOnTmpfs", true, "/dev/shm"}),
                         [](const ::testing::TestParamInfo<Way>& way) { return way.param.name; });

}  // namespace
}  // namespace globetile
