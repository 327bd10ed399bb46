#pragma once

#include <cstdio>
#include <string>

#include "engine/files/quoted_label.h"

namespace globetile::cli {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, before the
// run opens a file of its own: otherwise an output file could take such a
// descriptor, and the report would be written into a tile's pair.
void EnsureStandardDescriptorsOpen();

// Standard output that remembers the first write that failed, so that a
// report that could not be written does not end in success.
class ReportOutput {
 public:
  void PrintLine(const std::string& label, const std::string& text);
  void Print(const std::string& text);
  // The system's reason for the first failure, or 0.
  int FailureNumber() const { return failureNumber_; }
  void Flush();

 private:
  // Keeps the first failure's reason, errno, and clears the stream's error.
  void NoteFailure();

  int failureNumber_ = 0;
};

void PrintLine(std::FILE* stream, const std::string& label, const std::string& text);

}  // namespace globetile::cli
