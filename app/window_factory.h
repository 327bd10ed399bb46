#pragma once

#include <memory>

#include "window_kit/window_flow.h"

namespace globetile {

// A new window of the given kind in the initial state of its layout; its
// opening logic has not run.
std::unique_ptr<FlowWindow> CreateFlowWindow(WindowFlow& flow, WindowId id);

}  // namespace globetile
