#pragma once

#include <cstdio>
#include <memory>

namespace globetile {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// A C file, closed when its owner goes away.
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace globetile
