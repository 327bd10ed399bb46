#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/pass/conversion_pass.h"
#include "platform/message_box.h"
#include "platform/volume_source.h"

namespace globetile {

// Closes every file the program holds open and ends the process at once,
// with exit status 0, wherever it is called from.
[[noreturn]] void EndProcess();

// Runs one conversion as ConversionPass does, status calls included.
using Conversion =
    std::function<ConversionReport(ConversionSettings& settings, const StatusHook& statusHook)>;

// What the windows use of the system beyond the toolkit. The defaults are the
// real ones; a test puts its own in their place.
struct FlowEnvironment {
  std::unique_ptr<VolumeSource> volumes;
  std::unique_ptr<MessageBox> messageBox;
  std::function<void()> endProgram = EndProcess;
  // What PROCEED runs; a test may wrap it to look at the windows between the
  // pass's status calls.
  Conversion convert = ConversionPass;

  FlowEnvironment();
};

}  // namespace globetile
