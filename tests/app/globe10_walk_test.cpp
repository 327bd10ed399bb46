// A GLOBE 1.0 file in the desktop program: a folder of squares in File
// selection, a square converted as the command-line tool converts it, and
// the file's faults said in the windows.
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "engine/globe10/globe10_file_name.h"
#include "engine/globe10/square_cut.h"
#include "globe10_fixture.h"
#include "program_run.h"
#include "selection/path_choice.h"
#include "window_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

// g10g with band 20 ocean but for square E011N20, every other square land.
void WriteGlobe10Gzip(const fs::path& path) {
  const Globe10FileName name = KnownGlobe10Name("g10g");
  // The uncompressed copy is written beside the target and removed once it is compressed, so the
  // folder ends up holding the .gz alone. The check below that the folder lists no files depends
  // on this.
  const fs::path plain = path.parent_path() / "plain-g10g";
  WriteSparseGlobe10(plain, name, OceanBandWithOneLandSquare(name, 20, 11));
  GzipFile(plain, path);
  fs::remove(plain);
}

// Entries come in the order of their rows, so a test can compare the start of the list as well as
// look for a name.
QStringList EntriesOf(const QListWidget& list) {
  QStringList entries;
  for (int row = 0; row < list.count(); ++row) entries.append(list.item(row)->text());
  return entries;
}

// Each test starts with the main window open and a folder holding one compressed GLOBE file. The
// tests click on through the options to File selection, and any tile or further file they need
// they write themselves.
class Globe10WalkTest : public WindowTest {
 protected:
  Globe10WalkTest() : tiles_(MakeFolder("tiles")), globe_(tiles_ + "/g10g.gz") {
    WriteGlobe10Gzip(globe_.toStdString());
    flow_->OpenWindow(WindowId::Main);
  }

  QStringList Files() const {
    return EntriesOf(ControlOf<FileList>(WindowId::SourceFile, "Filelistbox"));
  }
  bool ListsEntry(WindowId id, const char* listName, const QString& path) const {
    const auto& list = ControlOf<DirectoryList>(id, listName);
    // An entry is matched by the full path stored with it, not by the text it shows, so a file of
    // the same name in another folder does not count.
    for (int row = 0; row < list.count(); ++row) {
      if (list.item(row)->data(DirectoryList::kPathRole).toString() == path) return true;
    }
    return false;
  }

  // Drops the file on the window as a file manager does; whether the window
  // took the drag and the drop.
  bool Drop(WindowId id, const QString& path) const {
    QWidget& window = OpenWindow(id);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPointF at = QRectF(window.rect()).center();
    // The drag comes first, and a window that refuses it is sent no drop, as in a real drag.
    // sendEvent returns only after the event is handled, so the mime data can live on the stack.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
  }

  QString SelectedFile() const {
    return ControlOf<FileList>(WindowId::SourceFile, "Filelistbox").SelectedFileName();
  }
  QString FileListPath() const {
    return ControlOf<FileList>(WindowId::SourceFile, "Filelistbox").Path();
  }

  // Keep tiles_ declared before globe_: members are initialised in this order, and the path in
  // globe_ is built from tiles_.
  QString tiles_;
  QString globe_;
};

// `globetile PATH` remembers the choice of PATH: File selection opens at it.
TEST_F(Globe10WalkTest, APathGivenAtTheStartIsTheRememberedChoice) {
  WriteFlatTile(tiles_, "E120N45.MAX", 1);
  // The three kinds of path: a tile in a folder, a GLOBE file, which opens as a folder with
  // nothing selected, and a square named as if it were a file inside the GLOBE file.
  const struct {
    QString path;
    QString folder;
    QString selected;
  } cases[] = {
      {tiles_ + "/E120N45.MAX", tiles_, "E120N45.MAX"},
      {globe_, globe_, ""},
      {globe_ + "/E011N20.AVG", globe_, "E011N20.AVG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    // An empty result means the path was taken; the choice itself goes into settings_, from which
    // File selection then opens.
    ASSERT_EQ(RememberChoiceOfPath(c.path.toStdString(), settings_), "");
    Click(WindowId::Main, "Command1");
    Click(WindowId::Options, "Command1");
    EXPECT_EQ(FileListPath(), c.folder);
    EXPECT_EQ(SelectedFile(), c.selected);
    flow_->DiscardWindow(WindowId::SourceFile);
    // Deferred deletions are delivered by hand, because no event loop runs between the cases.
    // Without this the old window could outlive its case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A tile dropped on File selection is selected in its folder; a GLOBE 1.0
// file opens as its folder of squares; anything else is refused.
TEST_F(Globe10WalkTest, AFileDroppedOnFileSelectionIsTakenAsAClickOnIt) {
  const QString other = MakeFolder("other");
  WriteFlatTile(other, "E120N45.MAX", 1);
  WriteBytes(other.toStdString() + "/notes.txt", "notes");
  Click(WindowId::Main, "Command1");
  Click(WindowId::Options, "Command1");

  ASSERT_TRUE(Drop(WindowId::SourceFile, other + "/E120N45.MAX"));
  EXPECT_EQ(ControlOf<DirectoryList>(WindowId::SourceFile, "Dirsbox").Path(), other);
  EXPECT_EQ(SelectedFile(), "E120N45.MAX");
  EXPECT_EQ(Choice(), other + "/E120N45.MAX");
  // The drop alone changes the remembered folder; CONFIRM has not been clicked.
  EXPECT_EQ(settings_.sourceDirectory, other.toStdString());

  ASSERT_TRUE(Drop(WindowId::SourceFile, globe_));
  EXPECT_EQ(FileListPath(), globe_);
  EXPECT_TRUE(Files().contains("E011N20.MIN"));

  EXPECT_FALSE(Drop(WindowId::SourceFile, other + "/notes.txt"));
  // This tile was never written, so a well-formed tile name is not enough for a drop to be taken.
  EXPECT_FALSE(Drop(WindowId::SourceFile, other + "/E130N45.AVG"));
  EXPECT_EQ(FileListPath(), globe_);
  EXPECT_TRUE(messages_->texts.isEmpty());
}

// Converts one square through the windows and again with the command-line tool, then compares the
// two output folders. The choices clicked here and the options given to the tool must describe the
// same conversion.
TEST_F(Globe10WalkTest, SquareOfAGlobeFileConvertsAsTheToolConvertsIt) {
  const QString out = MakeFolder("out");
  Click(WindowId::Main, "Command1");
  QTest::mouseClick(&ControlOf<QRadioButton>(WindowId::Options, "srtp"), Qt::LeftButton);
  Click(WindowId::Options, "Command1");
  OpenDirectoryEntry(WindowId::SourceFile, "Dirsbox", tiles_);
  ASSERT_TRUE(ListsEntry(WindowId::SourceFile, "Dirsbox", globe_));
  EXPECT_TRUE(Files().isEmpty()) << "the GLOBE file is a folder, not a file";

  OpenDirectoryEntry(WindowId::SourceFile, "Dirsbox", globe_);
  const QStringList squares = Files();
  // There are 90 by 50 squares; band 20 loses its 90 and gets one back, which leaves 4411. Each is
  // listed as AVG, MAX and MIN, so 13233 entries.
  EXPECT_EQ(squares.size(), 3 * (90 * 50 - 90 + 1));
  EXPECT_EQ(squares.mid(0, 3), (QStringList{"E000N00.AVG", "E000N00.MAX", "E000N00.MIN"}));
  EXPECT_TRUE(squares.contains("E011N20.MIN"));
  EXPECT_FALSE(squares.contains("E010N20.AVG")) << "an ocean square is listed";
  EXPECT_TRUE(messages_->texts.isEmpty());

  SelectFileEntry(QStringLiteral("E011N20.MAX"));
  Click(WindowId::SourceFile, "dlgbutton(0)");
  // The GLOBE file's own path is remembered as the source folder, just as a real folder would be.
  EXPECT_EQ(settings_.sourceDirectory, globe_.toStdString());
  // A GLOBE file is no destination.
  OpenDirectoryEntry(WindowId::Destination, "Dir1", tiles_);
  EXPECT_FALSE(ListsEntry(WindowId::Destination, "Dir1", globe_));
  TypeDestination(out);
  Click(WindowId::Destination, "dlgbutton(0)");
  EXPECT_EQ(ControlOf<QLabel>(WindowId::Report, "Label1").text(),
            "The following files E011N20h.mif & E011N20h.mid will be generated on  " + out + "/");
  Click(WindowId::Report, "Command4");
  EXPECT_TRUE(
      ControlOf<QLabel>(WindowId::Report, "Label2").text().startsWith("Processing completed."));
  EXPECT_TRUE(messages_->texts.isEmpty()) << messages_->texts.join("\n").toStdString();

  const fs::path byTool = MakeFolder("by-tool").toStdString();
  // The tool reads the GLOBE file for itself, so it has to run before the file is overwritten
  // below.
  const ProgramRun run = RunProgram(GLOBETILE_CONVERT_PATH,
                                    {"-q", "--fuse", "--kind", "max", "--squares", "E011N20", "-o",
                                     byTool.string(), globe_.toStdString()},
                                    folder_.Path());
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(FolderContents(out.toStdString()), FolderContents(byTool));

  // The file is read once: what has become of it since is not read again.
  WriteBytes(globe_.toStdString(), "overwritten");
  Click(WindowId::Report, "Command1");
  EXPECT_EQ(ControlOf<FileList>(WindowId::SourceFile, "Filelistbox").Path(), globe_);
  EXPECT_EQ(ControlOf<FileList>(WindowId::SourceFile, "Filelistbox").SelectedFileName(),
            "E011N20.MAX");
  // The full list is still there although the file now holds eleven bytes, so going back does not
  // list the squares afresh.
  EXPECT_EQ(Files().size(), squares.size());
}

TEST_F(Globe10WalkTest, FileThatCannotBeReadWholeSaysWhyAndListsNothing) {
  const QString wrongSize = tiles_ + "/f10g";
  // Nine bytes, the count the message gives; 6000 rows of 21600 bytes would make the 129600000 it
  // asks for.
  WriteBytes(wrongSize.toStdString(), "too short");
  std::string bytes = FileBytes(globe_.toStdString());
  // A gzip file ends with a four-byte CRC-32 and a four-byte length, so the eighth byte from the
  // end is the first of the checksum. Flipping one bit there leaves the compressed data intact,
  // and only the check after the last byte fails.
  bytes[bytes.size() - 8] = static_cast<char>(bytes[bytes.size() - 8] ^ 1);
  WriteBytes(globe_.toStdString(), bytes);
  Click(WindowId::Main, "Command1");
  Click(WindowId::Options, "Command1");
  OpenDirectoryEntry(WindowId::SourceFile, "Dirsbox", tiles_);

  const struct {
    QString path;
    QString reason;
  } cases[] = {
      {wrongSize, "Cannot use " + wrongSize +
                      ": a GLOBE 1.0 file of 6000 rows holds 129600000 bytes, this one holds 9"},
      {globe_, "Cannot read " + globe_ + ": the gzip stream is corrupt (incorrect data check)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    // Messages add up over the cases; clearing them lets each case expect exactly one.
    messages_->texts.clear();
    ASSERT_TRUE(ListsEntry(WindowId::SourceFile, "Dirsbox", c.path));
    OpenDirectoryEntry(WindowId::SourceFile, "Dirsbox", c.path);
    EXPECT_EQ(messages_->texts, QStringList{c.reason});
    // The folder list stays where it was, so the second case can find its entry in the same list.
    EXPECT_EQ(ControlOf<DirectoryList>(WindowId::SourceFile, "Dirsbox").Path(), tiles_);
    EXPECT_TRUE(Files().isEmpty());
  }
}

// The checksum at the end of the .gz fails only after the pair is written:
// the report says so in its message and in its status line, and the earlier
// pair is back.
TEST_F(Globe10WalkTest, ChecksumFailureAfterThePairIsWrittenIsReported) {
  const QString out = MakeFolder("out");
  // An average square is written under the letter a, so these are the very names the conversion
  // will replace.
  WriteBytes(out.toStdString() + "/E011N20a.mif", "earlier mif");
  WriteBytes(out.toStdString() + "/E011N20a.mid", "earlier mid");
  Click(WindowId::Main, "Command1");
  Click(WindowId::Options, "Command1");
  OpenDirectoryEntry(WindowId::SourceFile, "Dirsbox", tiles_);
  OpenDirectoryEntry(WindowId::SourceFile, "Dirsbox", globe_);
  SelectFileEntry(QStringLiteral("E011N20.AVG"));
  // Damaged once its squares were listed.
  std::string bytes = FileBytes(globe_.toStdString());
  // The damage has to come after the listing: opening a file with a bad checksum lists nothing, as
  // the test above shows, and there would be no square to select.
  bytes[bytes.size() - 8] = static_cast<char>(bytes[bytes.size() - 8] ^ 1);
  WriteBytes(globe_.toStdString(), bytes);
  Click(WindowId::SourceFile, "dlgbutton(0)");
  TypeDestination(out);
  Click(WindowId::Destination, "dlgbutton(0)");
  Click(WindowId::Report, "Command4");

  const QString failure = "Cannot read " + globe_ +
                          ": the gzip stream is corrupt (incorrect data check); the 1 pair written "
                          "from it before the damage showed replaced an earlier one, which is back";
  EXPECT_EQ(messages_->texts, QStringList{failure});
  EXPECT_EQ(ControlOf<QLabel>(WindowId::Report, "Label2").text(), failure);
  // The earlier contents are compared, not just the names, since a new pair left in place would
  // have the same names.
  EXPECT_EQ(FileBytes(out.toStdString() + "/E011N20a.mif"), "earlier mif");
  EXPECT_EQ(FileBytes(out.toStdString() + "/E011N20a.mid"), "earlier mid");
  // The report has reached its final state, from which the user can go on to another file.
  EXPECT_TRUE(ControlOf<QPushButton>(WindowId::Report, "Command1").isVisible());
}

}  // namespace
}  // namespace globetile::testing
