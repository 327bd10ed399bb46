// The source file and destination windows: their linked lists, the present
// choice, the name check and the failing drive.
#include <QTest>
#include <filesystem>

#include "window_fixture.h"

namespace globetile::testing {
namespace {

// Whether the last `length` characters of the box's text lie inside the part
// of it that is drawn.
bool EndInView(const QTextEdit& box, int length) {
  // A cursor of its own on the same document, so that asking for positions neither moves the box's
  // cursor nor scrolls the view being tested.
  QTextCursor cursor(box.document());
  const int end = static_cast<int>(box.toPlainText().size());
  // Both ends of the stretch are tested, since a wrapped line could leave its start above the view
  // while its end is visible. The length must not exceed that of the text.
  for (const int position : {end - length, end}) {
    cursor.setPosition(position);
    if (!box.viewport()->rect().contains(box.cursorRect(cursor))) return false;
  }
  return true;
}

// Opening is left to each test instead of the set-up, because the window reads the settings and
// the folder when it opens and many tests prepare those first.
class SourceFileWindowTest : public WindowTest {
 protected:
  void Open() const { flow_->OpenWindow(WindowId::SourceFile); }
  FileList& Files() const { return ControlOf<FileList>(WindowId::SourceFile, "Filelistbox"); }
  QString Route() const { return ControlOf<QLabel>(WindowId::SourceFile, "route").text(); }
  QTextEdit& ChoiceBox() const { return ControlOf<QTextEdit>(WindowId::SourceFile, "fichin"); }
};

TEST_F(SourceFileWindowTest, DisabledTextsTakeNoInputButStayReadable) {
  Open();
  const QColor window = OpenWindow(WindowId::SourceFile).palette().color(QPalette::Window);
  for (const char* name : {"Text1", "Text2", "Text3", "fichin"}) {
    SCOPED_TRACE(name);
    const auto& box = ControlOf<QTextEdit>(WindowId::SourceFile, name);
    EXPECT_FALSE(box.isEnabled());
    const QColor text = box.palette().color(QPalette::Disabled, QPalette::Text);
    const QWidget& ground = *box.viewport();
    // The text is measured against the box's own ground and against the window's colour, so it
    // stays readable whichever of the two lies behind it. WCAG asks for at least 4.5 for normal
    // text.
    EXPECT_GE(
        ContrastRatio(text, ground.palette().color(QPalette::Disabled, ground.backgroundRole())),
        4.5);
    EXPECT_GE(ContrastRatio(text, window), 4.5);
  }
  // The first help text is the red one.
  const QColor red = ControlOf<QTextEdit>(WindowId::SourceFile, "Text1")
                         .palette()
                         .color(QPalette::Disabled, QPalette::Text);
  // Hue 0 at full saturation is a pure red of any lightness, so the shade can be darkened for
  // contrast without failing here. A grey would have hue -1.
  EXPECT_EQ(red.hslHue(), 0);
  EXPECT_EQ(red.hslSaturation(), 255);
}

TEST_F(SourceFileWindowTest, ChoiceDisplayKeepsTheFileNameOfALongPathInView) {
  const QString tiles = MakeFolder(
      "a folder whose name is long enough/to push the name of the tile/out of the one line of the "
      "choice display");
  WriteFlatTile(tiles, "E120N45.AVG", 1);
  WriteFlatTile(tiles, "E120N45.MAX", 1);
  settings_.sourceDirectory = tiles.toStdString();
  settings_.tileFileName = "E120N45.AVG";
  Open();
  // The box has its final size and scroll position once the window is exposed, so positions are
  // not examined earlier.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&OpenWindow(WindowId::SourceFile)));
  ASSERT_EQ(Choice(), tiles + "/E120N45.AVG");
  // Guards the test itself: if the whole text fitted into the box, its end would be in view
  // without any scrolling.
  ASSERT_GT(ChoiceBox().document()->size().height(), ChoiceBox().viewport()->height());
  // The 12 characters are the separator and the 11 of "E120N45.AVG".
  EXPECT_TRUE(EndInView(ChoiceBox(), 12));

  // A new choice replaces the text while the window is open, and the end has to be brought into
  // view again.
  SelectFileEntry(QStringLiteral("E120N45.MAX"));
  ASSERT_EQ(Choice(), tiles + "/E120N45.MAX");
  EXPECT_TRUE(EndInView(ChoiceBox(), 12));
}

TEST_F(SourceFileWindowTest, FirstOpeningShowsThePatternAloneAtTheCurrentDirectory) {
  Open();
  EXPECT_EQ(Files().Path(), FolderText());
  EXPECT_EQ(ControlOf<DirectoryList>(WindowId::SourceFile, "Dirsbox").Path(), FolderText());
  EXPECT_TRUE(Route().isEmpty());
  EXPECT_EQ(Choice(), "*");
  const QTextCursor cursor = ControlOf<QTextEdit>(WindowId::SourceFile, "fichin").textCursor();
  // The pattern is selected as a whole, from position 0 to 1, as it is one character long.
  EXPECT_EQ(cursor.selectionStart(), 0);
  EXPECT_EQ(cursor.selectionEnd(), 1);
}

TEST_F(SourceFileWindowTest, OpeningADirectoryShowsItButStoresNothing) {
  const QString tiles = MakeFolder("tiles");
  WriteFlatTile(tiles, "E120N45.AVG", 1);
  Open();
  OpenDirectoryEntry(WindowId::SourceFile, "Dirsbox", tiles);
  EXPECT_EQ(Route(), tiles);
  EXPECT_EQ(Choice(), tiles);
  EXPECT_EQ(Files().Count(), 1);
  EXPECT_EQ(Files().Entry(0), "E120N45.AVG");
  EXPECT_TRUE(settings_.sourceDirectory.empty());
}

TEST_F(SourceFileWindowTest, ReopeningReturnsToTheStoredDirectoryWithoutItsSeparator) {
  const QString tiles = MakeFolder("tiles");
  settings_.sourceDirectory = tiles.toStdString() + "/";
  Open();
  // Opening alone rewrites the setting without its trailing separator, before anything is clicked.
  EXPECT_EQ(settings_.sourceDirectory, tiles.toStdString());
  EXPECT_EQ(Files().Path(), tiles);
  EXPECT_EQ(Route(), tiles);
  EXPECT_EQ(Choice(), tiles + "/*");
}

TEST_F(SourceFileWindowTest, StoredRootKeepsItsOneSeparatorInTheChoice) {
  settings_.sourceDirectory = "/";
  Open();
  EXPECT_EQ(settings_.sourceDirectory, "/");
  EXPECT_EQ(Files().Path(), "/");
  EXPECT_EQ(Choice(), "/*");
}

TEST_F(SourceFileWindowTest, GoneStoredDirectoryOpensAtItsNearestAncestor) {
  const QString tiles = MakeFolder("tiles");
  settings_.sourceDirectory = tiles.toStdString() + "/gone/deeper";
  Open();
  // Neither "gone/deeper" nor "gone" exists, so the search climbs two levels to tiles, and it does
  // so without a message.
  EXPECT_EQ(Files().Path(), tiles);
  EXPECT_TRUE(messages_->texts.isEmpty());
}

TEST_F(SourceFileWindowTest, NameCheckRejectsAnEmptySelectionAndAWrongName) {
  WriteFlatTile(FolderText(), "E120N45.AVG", 1);
  // A real tile under another name: its contents are in order, so the name is what the check
  // rejects.
  std::filesystem::rename(folder_.Path() / "E120N45.AVG", folder_.Path() / "notes.txt");
  Open();
  // Confirms with no file selected, which the check treats like a wrong name.
  Click(WindowId::SourceFile, "dlgbutton(0)");
  EXPECT_EQ(Choice(), "Wrong file name pattern");
  EXPECT_EQ(settings_.tileFileName, "");

  SelectFileEntry(QStringLiteral("notes.txt"));
  EXPECT_EQ(Choice(), FolderText() + "/notes.txt");
  Click(WindowId::SourceFile, "dlgbutton(0)");
  EXPECT_EQ(Choice(), "Wrong file name pattern");
  // Selecting a file stores its name at once, before any check, and the rejection does not take it
  // back. Code that reads this setting cannot assume a checked name.
  EXPECT_EQ(settings_.tileFileName, "notes.txt");
  EXPECT_NE(flow_->FindOpenWindow(WindowId::SourceFile), nullptr);
  EXPECT_EQ(flow_->FindOpenWindow(WindowId::Destination), nullptr);
}

// Full of tiles, the file list ends with a whole row, shorter than its
// layout by less than one; where it stands and its width stay.
TEST_F(SourceFileWindowTest, TheFileListShowsWholeRowsOnly) {
  // Thirty names, from N10 to N39, are more than the list can show at once.
  for (int latitude = 10; latitude < 40; ++latitude) {
    WriteBytes(folder_.Path() / ("E120N" + std::to_string(latitude) + ".AVG"), "");
  }
  Open();
  FileList& files = Files();
  ASSERT_EQ(files.Count(), 30);
  const int row = files.sizeHintForRow(0);
  ASSERT_GT(row, 0);
  EXPECT_EQ(files.viewport()->height() % row, 0);
  const QRect laidOut = PixelRect(3480, 1320, 2412, 2904);
  EXPECT_EQ(files.geometry().topLeft(), laidOut.topLeft());
  EXPECT_EQ(files.width(), laidOut.width());
  EXPECT_LE(files.height(), laidOut.height());
  // The height lies within one row of the layout. With rows of 20 pixels, a layout of 190 and a
  // frame of 4 in all, nine rows give 184, which is above 170, while ten would need 204.
  EXPECT_GT(files.height(), laidOut.height() - row);
}

TEST_F(SourceFileWindowTest, EnterConfirmsAndTheKeyboardSelectsFiles) {
  WriteFlatTile(FolderText(), "E110N45.AVG", 1);
  WriteFlatTile(FolderText(), "E120N45.MIN", 1);
  Open();
  // Shortcuts such as the default button's work only in the active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&OpenWindow(WindowId::SourceFile)));
  Files().setFocus();
  // End goes to the last entry, E120N45.MIN. Moving there by keyboard counts as a selection, so
  // the directory is stored as it would be after a click.
  QTest::keyClick(&Files(), Qt::Key_End);
  EXPECT_EQ(Files().SelectedFileName(), "E120N45.MIN");
  EXPECT_EQ(settings_.sourceDirectory, FolderText().toStdString());
  EXPECT_EQ(Choice(), FolderText() + "/E120N45.MIN");
  QTest::keyClick(&Files(), Qt::Key_Return);
  EXPECT_EQ(flow_->FindOpenWindow(WindowId::SourceFile), nullptr);
  EXPECT_NE(flow_->FindOpenWindow(WindowId::Destination), nullptr);
  // The data kind comes from the extension of the confirmed tile.
  EXPECT_EQ(settings_.dataKind, "MIN");
}

// The order the window relies on: the directory change sets the file list's
// path, whose notification moves the drive list (here onto another volume),
// and each nested notification has run to its end before the change that
// caused it goes on. These recorders run after the window's own handling of
// each notification, so the innermost one comes first.
TEST_F(SourceFileWindowTest, NotificationsNestInsideTheChangeThatCausedThem) {
  Open();
  auto& directories = ControlOf<DirectoryList>(WindowId::SourceFile, "Dirsbox");
  auto& drives = ControlOf<DriveList>(WindowId::SourceFile, "Drivedropdown");
  QStringList seen;
  // Qt calls the slots of a signal in the order they were connected. Connecting after Open puts
  // these recorders behind the window's own slots, so Choice() is read when the window has already
  // updated it.
  QObject::connect(&directories, &DirectoryList::PathChanged,
                   [&] { seen << "directory " + directories.Path() << "choice " + Choice(); });
  QObject::connect(&Files(), &FileList::PathChanged, [&] { seen << "files " + Files().Path(); });
  QObject::connect(&drives, &DriveList::DriveChanged, [&] { seen << "drive " + drives.Drive(); });
  OpenDirectoryEntry(WindowId::SourceFile, "Dirsbox", volumeRoot_);

  // The directory list starts the change but is recorded after the others: it sets the file list,
  // which sets the drive list, and the records are made as those calls return. A reordering here
  // means that a handler ran before the lists it reads had settled.
  EXPECT_EQ(seen, QStringList({"drive " + volumeRoot_, "files " + volumeRoot_,
                               "directory " + volumeRoot_, "choice " + volumeRoot_}));
  EXPECT_EQ(Route(), volumeRoot_);
}

// Both windows have to treat drives alike, while their controls go by different names.
// WithParamInterface adds the parameter alone, since WindowTest already brings the ::testing::Test
// base.
class DriveFailureTest : public WindowTest, public ::testing::WithParamInterface<WindowId> {
 protected:
  const char* DriveListName() const {
    return GetParam() == WindowId::SourceFile ? "Drivedropdown" : "Drive1";
  }
  const char* DirectoryListName() const {
    return GetParam() == WindowId::SourceFile ? "Dirsbox" : "Dir1";
  }
};

TEST_P(DriveFailureTest, UnreadableDriveIsReportedOnceAndTheListsStay) {
  const QString tiles = MakeFolder("tiles");
  // Set before opening, so that the lists start in tiles and a jump back to a root would be
  // noticed.
  QDir::setCurrent(tiles);
  flow_->OpenWindow(GetParam());
  auto& drives = ControlOf<DriveList>(GetParam(), DriveListName());
  const QString startDrive = drives.Drive();

  drives.setFocus();
  drives.setCurrentIndex(drives.findText(unreadableRoot_));
  // Comparing the whole list also proves that there was one message: setting the drive list back
  // to its earlier entry must not start a second attempt.
  EXPECT_EQ(messages_->texts, QStringList{TestVolumes::FailureText()});
  EXPECT_EQ(drives.Drive(), startDrive);
  EXPECT_EQ(ControlOf<DirectoryList>(GetParam(), DirectoryListName()).Path(), tiles);
  if (GetParam() == WindowId::SourceFile) {
    // After the failure the display names the directory that stayed, no longer the "*" of a first
    // opening.
    EXPECT_EQ(Choice(), tiles);
  }
  EXPECT_TRUE(settings_.sourceDirectory.empty());
}

TEST_P(DriveFailureTest, ReadableDriveMovesTheListsToItsRoot) {
  flow_->OpenWindow(GetParam());
  ControlOf<DriveList>(GetParam(), DriveListName()).SetDrive(volumeRoot_);
  EXPECT_EQ(ControlOf<DirectoryList>(GetParam(), DirectoryListName()).Path(), volumeRoot_);
  EXPECT_TRUE(messages_->texts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothSelectionWindows, DriveFailureTest,
                         ::testing::Values(WindowId::SourceFile, WindowId::Destination));

class DestinationWindowTest : public WindowTest {
 protected:
  void Open() const { flow_->OpenWindow(WindowId::Destination); }
  // The route is an editable line here, unlike the label of the source file window, so its text
  // can differ from the directory list's path.
  QString Route() const { return ControlOf<QLineEdit>(WindowId::Destination, "route").text(); }
};

TEST_F(DestinationWindowTest, FirstOpeningStoresTheCurrentDirectoryAtOnce) {
  Open();
  EXPECT_EQ(Route(), FolderText());
  // Unlike the source file window, this one stores its directory on opening. Confirming then adds
  // the separator, so the stored form depends on whether the window was confirmed.
  EXPECT_EQ(settings_.destinationDirectory, FolderText().toStdString());
  Click(WindowId::Destination, "dlgbutton(0)");
  EXPECT_EQ(settings_.destinationDirectory, FolderText().toStdString() + "/");
}

TEST_F(DestinationWindowTest, ReopeningAcceptsTheStoredSeparatorAndDropsIt) {
  const QString out = MakeFolder("out");
  settings_.destinationDirectory = out.toStdString() + "/";
  Open();
  EXPECT_EQ(ControlOf<DirectoryList>(WindowId::Destination, "Dir1").Path(), out);
  EXPECT_EQ(Route(), out);
  EXPECT_EQ(settings_.destinationDirectory, out.toStdString());
}

TEST_F(DestinationWindowTest, GoneStoredFolderOpensAtItsNearestAncestor) {
  const QString out = MakeFolder("out");
  // Combines a missing folder with the separator that confirming leaves behind. The ancestor found
  // replaces the setting.
  settings_.destinationDirectory = out.toStdString() + "/removed/";
  Open();
  EXPECT_EQ(Route(), out);
  EXPECT_EQ(settings_.destinationDirectory, out.toStdString());
  EXPECT_TRUE(messages_->texts.isEmpty());
}

TEST_F(DestinationWindowTest, TypedTextIsStoredAsTypedUntilTheListMoves) {
  const QString out = MakeFolder("out");
  Open();
  TypeDestination(QStringLiteral("no such folder"));
  // Moving the list overwrites whatever was typed.
  OpenDirectoryEntry(WindowId::Destination, "Dir1", out);
  EXPECT_EQ(Route(), out);

  TypeDestination(QStringLiteral("no such folder"));
  Click(WindowId::Destination, "dlgbutton(0)");
  // Confirming does not check that the folder exists. The text is stored as typed, with the
  // separator added.
  EXPECT_EQ(settings_.destinationDirectory, "no such folder/");
}

TEST_F(DestinationWindowTest, EmptySelectionBecomesALoneSeparator) {
  Open();
  TypeDestination(QString());
  Click(WindowId::Destination, "dlgbutton(0)");
  // The separator is added to empty text as well, so clearing the line and confirming selects the
  // root directory.
  EXPECT_EQ(settings_.destinationDirectory, "/");
}

TEST_F(DestinationWindowTest, RaisingAnOpenWindowDoesNotResetTheSetting) {
  Open();
  settings_.destinationDirectory = "/elsewhere/";
  // The window is already open, so the steps of a first opening must not run again: they would
  // replace this setting, as the tests above show for a stored separator and a missing folder.
  Open();
  EXPECT_EQ(settings_.destinationDirectory, "/elsewhere/");
}

}  // namespace
}  // namespace globetile::testing
