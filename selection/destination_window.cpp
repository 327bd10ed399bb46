/*
 * Lets the user choose the destination folder and stores it in the shared settings. A change of
 * drive moves the directory list, and a change of directory is written into `route`, which can
 * also be edited by hand. The text of `route`, not the directory list's path, is what confirming
 * stores. The constructor builds and connects the controls, and RunOpeningLogic then brings them
 * to the stored folder.
 */
#include "selection/destination_window.h"

#include "engine/files/directory_text.h"
#include "platform/button_keys.h"
#include "platform/directory_path.h"
#include "platform/drive_change.h"
#include "platform/path_text.h"
#include "window_kit/layout_fonts.h"
#include "window_kit/line_breaks.h"
#include "window_kit/multi_line_text_box.h"
#include "window_kit/named_control.h"

namespace globetile {

namespace {

constexpr double kTextPoints = 9.6;

QString NamingHelp() {
  return QStringLiteral(
             "The new files .MIF & .MID are named as the original one plus an A for average , L "
             "for minimum, H for maximum or D for discrete;") +
         QString(67, QLatin1Char(' ')) +
         QStringLiteral("e.g. e120n45.max  >>>  e120n45h.mif and e120n45h.mid");
}

}  // namespace

DestinationWindow::DestinationWindow(WindowFlow& flow) : FlowWindow(flow, WindowId::Destination) {
  setWindowTitle(QStringLiteral("Definition of the DESTINATION repertory"));
  PlaceOnScreenInTwips(3180, 2220, 6384, 5784);

  // Editable, as it always was, but never read.
  QTextEdit* help = AddMultiLineTextBox(&Client(), "Text1", NamingHelp(), {240, 120, 5892, 1092},
                                        SansSerifFont(kTextPoints, true));
  BreakLinesBefore(*help, {QStringLiteral("e.g.")});
  driveList_ = NewControl<DriveList>(&Client(), "Drive1", {600, 1440, 1932, 288}, flow.Volumes());
  directoryList_ =
      NewControl<DirectoryList>(&Client(), "Dir1", {2880, 1440, 2892, 2400}, flow.Volumes());
  AddLabel(Client(), "Label1", QStringLiteral("Present selection is >>>"), {120, 3840, 2532, 252},
           SansSerifFont(kTextPoints, true));
  route_ = NewControl<QLineEdit>(&Client(), "route", {480, 4200, 5412, 372});
  route_->setFont(SansSerifFont(kTextPoints, true));
  dlgbutton_[0] = &AddButton(Client(), "dlgbutton(0)", QStringLiteral("CONFIRM THIS CHOICE"),
                             {480, 4800, 2412, 612}, QFont(), [this] { OnDlgButtonClick(0); });
  dlgbutton_[1] = &AddButton(Client(), "dlgbutton(1)", QStringLiteral("CANCEL SELECTION"),
                             {3480, 4800, 2412, 612}, QFont(), [this] { OnDlgButtonClick(1); });
  MakeCancelButton(*dlgbutton_[1]);

  setTabOrder(driveList_, dlgbutton_[0]);
  // Each call places its second control right after its first, so the calls must run in the order
  // of the chain.
  setTabOrder(dlgbutton_[0], dlgbutton_[1]);
  setTabOrder(dlgbutton_[1], route_);
  setTabOrder(route_, directoryList_);
  setTabOrder(directoryList_, help);
  driveList_->setFocus();

  // Connected once every control exists, so the slots never meet a pointer that is not yet set.
  connect(directoryList_, &DirectoryList::PathChanged, this, &DestinationWindow::OnDirectoryChange);
  connect(driveList_, &DriveList::DriveChanged, this, &DestinationWindow::OnDriveChange);
}

void DestinationWindow::RunOpeningLogic() {
  ConversionSettings& settings = Settings();
  if (!settings.destinationDirectory.empty()) {
    // A folder that has gone since it was stored opens at what is left.
    directoryList_->SetPath(NearestExistingDirectory(PathText(settings.destinationDirectory)));
    // The directory list has moved first, so its path already lies on the drive selected here, and
    // the DriveChanged that may follow moves nothing.
    driveList_->SetDriveFromPath(directoryList_->Path());
  }
  // PathChanged is not emitted when the path stays the same, so `route` is filled here in any
  // case. If the stored folder exists but cannot be read, this shows where the list stayed.
  route_->setText(directoryList_->Path());
  settings.destinationDirectory = NativePath(route_->text());
}

void DestinationWindow::OnDirectoryChange() { route_->setText(directoryList_->Path()); }

void DestinationWindow::OnDriveChange() {
  FollowDriveChange(*driveList_, *directoryList_, Flow().Messages());
}

void DestinationWindow::OnDlgButtonClick(int index) {
  if (index == 0) {
    std::string destination = NativePath(route_->text());
    // The folder is confirmed with a separator at its end, while the opening logic stores it
    // without one except at the root. Coming back with "/data/out/" still works, since
    // NearestExistingDirectory cleans it to "/data/out".
    AppendSeparatorIfMissing(destination);
    Settings().destinationDirectory = destination;
    HandOverTo(WindowId::Report);
    return;
  }
  // Cancelling drops what was typed into `route`; the settings keep the folder that
  // RunOpeningLogic stored.
  HandOverTo(WindowId::Options);
}

}  // namespace globetile
