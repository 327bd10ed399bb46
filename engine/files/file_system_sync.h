#pragma once

#include <string>

namespace globetile {

// Makes what has been written to the file system that holds a folder
// durable: once Sync has succeeded, a machine crash loses none of it. One
// call covers every file written there, however many.
class FileSystemSync {
 public:
  // The folder is opened now, so that a write-back error of its file system
  // from here on fails the next Sync.
  explicit FileSystemSync(std::string folder);
  ~FileSystemSync();
  FileSystemSync(const FileSystemSync&) = delete;
  FileSystemSync& operator=(const FileSystemSync&) = delete;

  // Empty, or why not, with the folder: "Cannot sync the file system of
  // maps/: Input/output error".
  std::string Sync();

 private:
  std::string folder_;
  int descriptor_ = -1;
  int openError_ = 0;
};

}  // namespace globetile
