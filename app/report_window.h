#pragma once

#include <QLabel>
#include <QPushButton>
#include <string>

#include "window_kit/window_flow.h"

namespace globetile {

// The last window of the chain: names the files it will write, runs the
// conversion on PROCEED and reports its progress and result.
class ReportWindow : public FlowWindow {
  Q_OBJECT

 public:
  explicit ReportWindow(WindowFlow& flow);

  // Forms the output names from the present tile and starts in Ready.
  void RunOpeningLogic() override;

 private:
  enum class Stage { Ready, Running, Done };

  void ShowStage(Stage stage);
  void ShowStatus(const QString& status);
  void OnStatus(const std::string& status);
  void OnProceed();

  Stage stage_ = Stage::Ready;

  QLabel* namesLabel_;
  QLabel* statusLabel_;
  QPushButton* newFileButton_;
  QPushButton* newOptionsButton_;
  QPushButton* exitButton_;
  QPushButton* proceedButton_;
  QPushButton* cancelButton_;
};

}  // namespace globetile
