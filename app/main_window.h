#pragma once

#include "window_kit/window_flow.h"

namespace globetile {

// The startup window: one sentence about the program with buttons set into it
// that open the information windows, the maker's and licence buttons, and the
// two buttons that start the chain of windows and end the program. It stays
// open, unchanged, until the program ends.
class MainWindow : public FlowWindow {
  Q_OBJECT

 public:
  explicit MainWindow(WindowFlow& flow);
};

}  // namespace globetile
