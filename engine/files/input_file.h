#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/files/file_pointer.h"

namespace globetile {

// A file open for reading, with its size as it stood when opened.
struct InputFile {
  FilePointer file;
  std::uintmax_t size = 0;
};

// Opens `path` for reading, a regular file only. The open itself never
// waits: a FIFO or a device put where a file was expected would otherwise
// hold it for ever, past Ctrl-C; it is refused instead. On failure returns
// a null file and sets `error` to "<what> <path>: <reason>", the system's
// reason or "Not a regular file".
InputFile OpenInputFile(const std::string& path, std::string_view what, std::string& error);

// The same, with the file named in `error` as `shownPath` (escaped, say).
InputFile OpenInputFile(const std::string& path, const std::string& shownPath,
                        std::string_view what, std::string& error);

// For tests: the hook is called before each open with its path; a non-zero
// return fails the open with that error number, as if the system had.
using InputOpenHook = std::function<int(const std::string& path)>;
void SetInputOpenHook(InputOpenHook hook);

}  // namespace globetile
