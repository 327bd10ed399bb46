#pragma once

#include <functional>
#include <memory>

#include "platform/message_box.h"
#include "platform/volume_source.h"

namespace globetile {

// Closes every file the program holds open and ends the process at once,
// with exit status 0, wherever it is called from.
[[noreturn]] void EndProcess();

// What the windows use of the system beyond the toolkit. The defaults are the
// real ones; a test puts its own in their place.
struct FlowEnvironment {
  std::unique_ptr<VolumeSource> volumes;
  std::unique_ptr<MessageBox> messageBox;
  std::function<void()> endProgram = EndProcess;

  FlowEnvironment();
};

}  // namespace globetile
