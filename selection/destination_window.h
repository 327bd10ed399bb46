#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "platform/directory_list.h"
#include "platform/drive_list.h"
#include "window_kit/window_flow.h"

namespace globetile {

// The step of the chain in which the user chooses the folder that receives
// the two output files, from linked drive and directory lists or by typing
// it into `route`.
class DestinationWindow : public FlowWindow {
  Q_OBJECT

 public:
  explicit DestinationWindow(WindowFlow& flow);

  // Returns the lists to the stored destination and stores what they show.
  void RunOpeningLogic() override;

 private:
  void OnDirectoryChange();
  void OnDriveChange();
  void OnDlgButtonClick(int index);

  DriveList* driveList_;
  DirectoryList* directoryList_;
  QLineEdit* route_;
  std::array<QPushButton*, 2> dlgbutton_;
};

}  // namespace globetile
