#pragma once

#include <QRadioButton>

#include "window_kit/window_flow.h"

namespace globetile {

// The first window of the chain: whether equal neighbouring cells are fused,
// and whether only the cells above sea level are converted.
class OptionsWindow : public FlowWindow {
  Q_OBJECT

 public:
  explicit OptionsWindow(WindowFlow& flow);

  // Chooses the defaults, whatever the settings hold from an earlier visit.
  void RunOpeningLogic() override;

 private:
  void OnContinue();

  // The other button of each pair is read through these: a pair's two
  // buttons exclude each other.
  QRadioButton* teronly_;
  QRadioButton* unicell_;
};

}  // namespace globetile
