#include "selection/source_file_window.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <optional>

#include "engine/files/directory_text.h"
#include "platform/button_keys.h"
#include "platform/directory_path.h"
#include "platform/drive_change.h"
#include "platform/path_text.h"
#include "selection/path_choice.h"
#include "selection/tile_name_rules.h"
#include "window_kit/layout_fonts.h"
#include "window_kit/line_breaks.h"
#include "window_kit/multi_line_text_box.h"
#include "window_kit/named_control.h"

namespace globetile {

namespace {

constexpr double kHelpPoints = 9.6;

// The red of the first help text, dark enough to read on the window's grey.
const QColor kHelpRed(192, 0, 0);

// The directory, a separator unless it is empty or ends with one, then the
// file name or pattern.
QString ChoiceDisplay(const QString& directory, const QString& name) {
  // "/data" and "e120n45.max" give "/data/e120n45.max", while "/" already ends with a separator
  // and gives "/e120n45.max".
  const bool needsSeparator = !directory.isEmpty() && !EndsWithSeparator(NativePath(directory));
  return directory +
         (needsSeparator ? QString(QChar::fromLatin1(kDirectorySeparator)) : QString()) + name;
}

// A help text: borderless, multi-line and disabled, so it takes no input.
QTextEdit* AddHelpText(QWidget* window, const char* name, const QString& text,
                       const TwipsRect& rect, const QFont& font) {
  QTextEdit* help = AddMultiLineTextBox(window, name, text, rect, font, TextBoxBorder::None);
  DisableKeepingTextReadable(*help);
  return help;
}

void AddHelpTexts(QWidget* window) {
  QTextEdit* structure =
      AddHelpText(window, "Text1", QStringLiteral("FILE NAME should have the following structure "),
                  {720, 120, 4812, 252}, SansSerifFont(kHelpPoints, true, true));
  QPalette red = structure->palette();
  // Without a colour group, setColor changes all of them, including the disabled group in which
  // this box is drawn.
  red.setColor(QPalette::Text, kHelpRed);
  structure->setPalette(red);
  AddHelpText(window, "Text2", QStringLiteral("XnnnYmm.AAA"), {2160, 360, 1812, 420},
              SansSerifFont(12, true));
  QTextEdit* fields = AddHelpText(
      window, "Text3",
      QStringLiteral("X = E or W    nnn = 000 to 180     Y = N or S  mm = 00 to 90 AAA = AVG, MIN "
                     "or MAX  and starting with v.0.5  = SW"),
      {0, 720, 6252, 492}, SansSerifFont(kHelpPoints, true));
  QTextOption centred = fields->document()->defaultTextOption();
  centred.setAlignment(Qt::AlignHCenter);
  // defaultTextOption returned a copy, so the centring takes effect only when it is set back.
  fields->document()->setDefaultTextOption(centred);
  BreakLinesBefore(*fields, {QStringLiteral("AAA")});
}

// What a drag of one local file chooses; nothing for any other drag.
std::optional<PathChoice> DraggedChoice(const QMimeData* data) {
  const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
  if (urls.size() != 1 || !urls.first().isLocalFile()) return std::nullopt;
  PathChoice choice = ChoiceOfPath(NativePath(urls.first().toLocalFile()));
  if (!choice.failure.empty()) return std::nullopt;
  return choice;
}

}  // namespace

SourceFileWindow::SourceFileWindow(WindowFlow& flow) : FlowWindow(flow, WindowId::SourceFile) {
  // A sizable frame without a control menu: no close, minimise or maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("File selection"));
  setAcceptDrops(true);
  PlaceOnScreenInTwips(3168, 2172, 6408, 5868);

  AddHelpTexts(&Client());
  driveList_ =
      NewControl<DriveList>(&Client(), "Drivedropdown", {240, 1320, 2412, 288}, flow.Volumes());
  fileList_ = NewControl<FileList>(&Client(), "Filelistbox", {3480, 1320, 2412, 2904});
  // Made before the directory list, which is drawn over it.
  route_ = NewControl<QLabel>(&Client(), "route", {240, 3600, 1932, 252});
  route_->setFont(DesignFont(QStringLiteral("Times New Roman"), kHelpPoints, true));
  // It lies wholly under the directory list, whose frame would let a speck
  // of its text through where the scale leaves the frame's edge half-drawn.
  route_->hide();
  directoryList_ =
      NewControl<DirectoryList>(&Client(), "Dirsbox", {240, 1800, 2412, 2400}, flow.Volumes());
  AddLabel(Client(), "Label1", QStringLiteral("Present choice is >>>"), {120, 4440, 4092, 252},
           SansSerifFont(kHelpPoints, true));
  fichin_ = AddMultiLineTextBox(&Client(), "fichin", QString(), {600, 4800, 5292, 372});
  DisableKeepingTextReadable(*fichin_);
  dlgbutton_[0] = &AddButton(Client(), "dlgbutton(0)", QStringLiteral("CONFIRM THIS CHOICE"),
                             {600, 5280, 2412, 432}, QFont(), [this] { OnDlgButtonClick(0); });
  dlgbutton_[1] = &AddButton(Client(), "dlgbutton(1)", QStringLiteral("EXIT PROGRAM"),
                             {3480, 5280, 2412, 432}, QFont(), [this] { OnDlgButtonClick(1); });
  MakeDefaultButton(*dlgbutton_[0]);

  setTabOrder(directoryList_, fileList_);
  setTabOrder(fileList_, driveList_);
  setTabOrder(driveList_, dlgbutton_[1]);
  setTabOrder(dlgbutton_[1], dlgbutton_[0]);
  directoryList_->OpenSquareFiles();
  directoryList_->setFocus();

  connect(directoryList_, &DirectoryList::PathChanged, this, &SourceFileWindow::OnDirectoryChange);
  connect(directoryList_, &DirectoryList::SquareFileRefused, this,
          [this](const QString& reason) { Flow().Messages().Show(this, reason); });
  connect(driveList_, &DriveList::DriveChanged, this, &SourceFileWindow::OnDriveChange);
  connect(fileList_, &FileList::FileSelected, this, &SourceFileWindow::OnFileSelected);
  connect(fileList_, &FileList::PathChanged, this, &SourceFileWindow::OnFileListPathChange);
}

// Moving the file list is enough to restore all three lists: its PathChanged runs
// OnFileListPathChange, which sets the directory list and the drive list.
void SourceFileWindow::RunOpeningLogic() {
  ConversionSettings& settings = Settings();
  if (!settings.sourceDirectory.empty()) {
    settings.sourceDirectory = WithoutTrailingSeparator(settings.sourceDirectory);
    // A directory that has gone since it was stored opens at what is left.
    const QString reachable =
        NearestExistingDirectoryOrSquareFile(PathText(settings.sourceDirectory));
    if (reachable != fileList_->Path()) fileList_->SetPath(reachable);
  }
  SelectStoredTile();
  if (fileList_->SelectedIndex() < 0) {
    ShowInChoice(ChoiceDisplay(PathText(settings.sourceDirectory), fileList_->Pattern()));
  }
  SelectAllText(*fichin_);
}

// Lands on the previous tile, so that another conversion of the same file
// with new options needs no new selection.
void SourceFileWindow::SelectStoredTile() { SelectEntry(PathText(Settings().tileFileName)); }

void SourceFileWindow::SelectEntry(const QString& name) {
  if (name.isEmpty()) return;
  for (int index = 0; index < fileList_->Count(); ++index) {
    if (fileList_->Entry(index) == name) {
      fileList_->SelectIndex(index);
      return;
    }
  }
}

void SourceFileWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (DraggedChoice(event->mimeData())) event->acceptProposedAction();
}

// The folder (or file of squares) opens in the directory list, as a
// double-click opens it, and the tile is selected, as a click selects it.
void SourceFileWindow::dropEvent(QDropEvent* event) {
  const std::optional<PathChoice> choice = DraggedChoice(event->mimeData());
  if (!choice) return;
  event->acceptProposedAction();
  if (const std::optional<QString> failure = directoryList_->SetPath(PathText(choice->folder))) {
    Flow().Messages().Show(this, *failure);
    return;
  }
  SelectEntry(PathText(choice->tileFileName));
}

void SourceFileWindow::ShowInChoice(const QString& text) { ShowTextToItsEnd(*fichin_, text); }

void SourceFileWindow::OnDirectoryChange() {
  route_->setText(directoryList_->Path());
  // This comes back through OnFileListPathChange, which sets the directory list to the path it
  // already has; no signal follows, and the circle ends there. The drive list is brought into line
  // on the way.
  fileList_->SetPath(directoryList_->Path());
  ShowInChoice(fileList_->Path());
}

void SourceFileWindow::OnDriveChange() {
  FollowDriveChange(*driveList_, *directoryList_, Flow().Messages());
  // Shows the directory list's path, not the drive's root: the list may have stayed in a deeper
  // directory of that drive, or where it was because the drive could not be read.
  ShowInChoice(directoryList_->Path());
}

void SourceFileWindow::OnFileSelected() {
  // Stored as soon as an entry is selected, not on confirming. Inside a file of squares this is
  // the path of that file, which is why RunOpeningLogic accepts one as a directory.
  Settings().sourceDirectory = WithoutTrailingSeparator(NativePath(fileList_->Path()));
  ShowInChoice(ChoiceDisplay(fileList_->Path(), fileList_->SelectedFileName()));
}

void SourceFileWindow::OnFileListPathChange() {
  // A directory the list cannot read leaves the directory list where it is.
  directoryList_->SetPath(fileList_->Path());
  // Set after the directory list, so that the DriveChanged this may cause finds that list already
  // on the drive and leaves its path alone.
  driveList_->SetDriveFromPath(fileList_->Path());
}

void SourceFileWindow::OnDlgButtonClick(int index) {
  if (index != 0) {
    Flow().ExitProgram();
    return;
  }
  // The name comes from the file list's selected entry, not from the text in `fichin`, so the
  // message below can overwrite that text without changing the choice. The window then stays open,
  // and selecting another entry replaces the message.
  if (!ParseTileFileName(NativePath(fileList_->SelectedFileName()), Settings())) {
    ShowInChoice(QStringLiteral("Wrong file name pattern"));
    return;
  }
  HandOverTo(WindowId::Destination);
}

}  // namespace globetile
