#pragma once

#include "window_kit/window_flow.h"

namespace globetile {

// Four windows of fixed explanatory text, opened from the main window and
// closed by their own CONTINUE. None of them touches the conversion settings.

// The GLOBE tiles: where they come from, their cells and their file names.
class GlobeInfoWindow : public FlowWindow {
  Q_OBJECT

 public:
  explicit GlobeInfoWindow(WindowFlow& flow);
};

// The .mif/.mid pair the program writes.
class MifInfoWindow : public FlowWindow {
  Q_OBJECT

 public:
  explicit MifInfoWindow(WindowFlow& flow);
};

// The licence terms, naming the maker.
class AgreementWindow : public FlowWindow {
  Q_OBJECT

 public:
  explicit AgreementWindow(WindowFlow& flow);
};

// The maker's contact details in read-only text boxes.
class ContactWindow : public FlowWindow {
  Q_OBJECT

 public:
  explicit ContactWindow(WindowFlow& flow);
};

}  // namespace globetile
