#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <array>

#include "platform/directory_list.h"
#include "platform/drive_list.h"
#include "platform/file_list.h"
#include "window_kit/window_flow.h"

namespace globetile {

// The step of the chain in which the user picks the tile: linked drive,
// directory and file lists, the present choice, and CONFIRM THIS CHOICE,
// which runs the tile name rules on the selected file. A tile or GLOBE 1.0
// file dropped on the window is taken as a click on it in the lists.
class SourceFileWindow : public FlowWindow {
  Q_OBJECT

 public:
  explicit SourceFileWindow(WindowFlow& flow);

  // Returns the lists to the stored source directory and the stored tile.
  void RunOpeningLogic() override;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void SelectStoredTile();
  void SelectEntry(const QString& name);
  void ShowInChoice(const QString& text);

  void OnDirectoryChange();
  void OnDriveChange();
  void OnFileSelected();
  void OnFileListPathChange();
  void OnDlgButtonClick(int index);

  DriveList* driveList_;
  FileList* fileList_;
  DirectoryList* directoryList_;
  QLabel* route_;
  QTextEdit* fichin_;
  std::array<QPushButton*, 2> dlgbutton_;
};

}  // namespace globetile
