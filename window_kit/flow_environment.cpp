#include "window_kit/flow_environment.h"

#include <cstdlib>

#include "platform/system_message_box.h"
#include "platform/system_volumes.h"

namespace globetile {

void EndProcess() {
  // std::exit flushes and closes every C stream, the only kind of file the
  // program opens, and returns to no handler.
  std::exit(EXIT_SUCCESS);
}

FlowEnvironment::FlowEnvironment()
    : volumes(std::make_unique<SystemVolumes>()),
      messageBox(std::make_unique<SystemMessageBox>()) {}

}  // namespace globetile
