// The drive, directory and file lists that stand in for the platform's.
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "platform/path_text.h"
#include "platform/system_message_box.h"
#include "window_fixture.h"

namespace globetile::testing {
namespace {

// Supplies nested roots without touching the disk, so the inherited DriveOf can be tested on paths
// that need not exist.
class FixedVolumes : public VolumeSource {
 public:
  QStringList RootPaths() const override { return {"/", "/mnt/usb", "/mnt/usb/inner"}; }
  QString ReadFailure(const QString&) const override { return {}; }
};

TEST(DriveOf, TakesTheLongestRootThatHoldsThePath) {
  const FixedVolumes volumes;
  EXPECT_EQ(volumes.DriveOf("/home/user"), "/");
  EXPECT_EQ(volumes.DriveOf("/mnt/usb"), "/mnt/usb");
  EXPECT_EQ(volumes.DriveOf("/mnt/usb/tiles"), "/mnt/usb");
  // A root has to match whole path components. "/mnt/usbkey" starts with the characters of
  // "/mnt/usb" but does not lie below it, so "/" is the answer.
  EXPECT_EQ(volumes.DriveOf("/mnt/usbkey"), "/");
  EXPECT_EQ(volumes.DriveOf("/mnt/usb/inner/x"), "/mnt/usb/inner");
}

// Test bodies create their lists on the stack as children of parent_. That is sound because a
// test's locals are destroyed before the fixture: each list leaves its parent before the parent
// would delete its remaining children.
class PlatformListsTest : public WindowTest {
 protected:
  QWidget parent_;
  const SystemVolumes volumes_;
};

TEST_F(PlatformListsTest, DirectoryListAcceptsATrailingSeparatorAndReportsRealChangesOnly) {
  const QString tiles = MakeFolder("tiles");
  DirectoryList list(volumes_, &parent_);
  QSignalSpy changes(&list, &DirectoryList::PathChanged);
  EXPECT_EQ(list.Path(), FolderText());

  // SetPath returns a failure text when it cannot move, so a false result here means that the path
  // was accepted.
  EXPECT_FALSE(list.SetPath(tiles + "/"));
  EXPECT_EQ(list.Path(), tiles);
  EXPECT_FALSE(list.SetPath(tiles));
  // Two accepted calls give one signal: the first moves from the test folder to tiles, the second
  // names the directory already shown.
  EXPECT_EQ(changes.count(), 1);
}

TEST_F(PlatformListsTest, DirectoryListThatCannotReadStaysAndSaysWhy) {
  DirectoryList list(volumes_, &parent_);
  QSignalSpy changes(&list, &DirectoryList::PathChanged);
  const std::optional<QString> failure = list.SetPath(FolderText() + "/absent");
  ASSERT_TRUE(failure);
  EXPECT_TRUE(failure->contains("No such file or directory")) << failure->toStdString();
  // A failed change has to leave the list as it was, without a signal, or the lists linked to it
  // would follow it to a directory that cannot be read.
  EXPECT_EQ(list.Path(), FolderText());
  EXPECT_EQ(changes.count(), 0);
}

TEST_F(PlatformListsTest, DirectoryListShowsTheChainThenTheSubdirectories) {
  const QString tiles = MakeFolder("tiles");
  // Made in the order b, A, so that the expected order A, b cannot come from the order of
  // creation.
  MakeFolder("tiles/b");
  MakeFolder("tiles/A");
  DirectoryList list(volumes_, &parent_);
  list.SetPath(tiles);
  // The checks below index from both ends, and item() gives null outside the list. The root, the
  // present directory and the two subdirectories satisfy this bound.
  ASSERT_GE(list.count(), 3);
  EXPECT_EQ(list.item(0)->data(DirectoryList::kPathRole).toString(), "/");
  EXPECT_EQ(list.currentItem()->data(DirectoryList::kPathRole).toString(), tiles);
  EXPECT_EQ(list.item(list.count() - 2)->data(DirectoryList::kPathRole).toString(), tiles + "/A");
  EXPECT_EQ(list.item(list.count() - 1)->data(DirectoryList::kPathRole).toString(), tiles + "/b");
}

// The leftmost column of `image` in which a row differs from its ground.
int FirstDrawnColumn(const QImage& image, int top, int bottom) {
  // The ground colour comes from the right edge of the row itself, so a row with a background of
  // its own, such as the current one, is measured against that. The right edge must therefore be
  // free of text.
  const QColor ground = image.pixelColor(image.width() - 1, top);
  for (int x = 0; x < image.width(); ++x) {
    // The bottom is exclusive here while QRect::bottom() is the last row inside the rectangle. A
    // caller passing a rectangle with top 0 and height 20 has rows 0 to 18 examined.
    for (int y = top; y < bottom; ++y) {
      if (image.pixelColor(x, y) != ground) return x;
    }
  }
  return image.width();
}

TEST_F(PlatformListsTest, DirectoryListIndentsByDepthAndFindsEntriesByTheirNames) {
  const QString tiles = MakeFolder("tiles");
  for (const char* name : {"alpha", "gamma", "beta"}) MakeFolder(std::string("tiles/") + name);
  DirectoryList list(volumes_, &parent_);
  list.resize(400, 600);
  list.SetPath(tiles);
  const int present = list.currentRow();
  ASSERT_EQ(list.item(present)->data(DirectoryList::kPathRole).toString(), tiles);
  // The item's text is the bare name. Indentation made of leading spaces would defeat the keyboard
  // search at the end of this test, which matches the beginning of the text.
  EXPECT_EQ(list.item(present)->text(), "tiles");

  // Each level of the chain is set in further than the one above it, and the
  // subdirectories further than the directory that holds them.
  list.doItemsLayout();
  // The list is not shown, so its layout was forced first. Grabbing the viewport gives an image in
  // the same coordinates as visualItemRect.
  const QImage drawn = list.viewport()->grab().toImage();
  // Starting below zero lets the first row begin at column 0 and still count as further in.
  int previousStart = -1;
  // The root, the present directory and its first subdirectory: three depths, from the outermost
  // inwards.
  for (const int row : {0, present, present + 1}) {
    SCOPED_TRACE(row);
    const QRect rect = list.visualItemRect(list.item(row));
    const int start = FirstDrawnColumn(drawn, rect.top(), rect.bottom());
    EXPECT_GT(start, previousStart);
    previousStart = start;
  }

  // Typing the first letters of a name moves to it.
  list.setFocus();
  QTest::keyClicks(&list, "ga");
  EXPECT_EQ(list.currentItem()->data(DirectoryList::kPathRole).toString(), tiles + "/gamma");
}

TEST_F(PlatformListsTest, FileListHoldsTheFilesOnlyAndReportsSelections) {
  MakeFolder("sub");
  WriteBytes(folder_.Path() / "b.max", "x");
  WriteBytes(folder_.Path() / "A.avg", "x");
  FileList list(&parent_);
  QSignalSpy selections(&list, &FileList::FileSelected);
  QSignalSpy paths(&list, &FileList::PathChanged);

  EXPECT_EQ(list.Pattern(), "*");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Entry(0), "A.avg");
  EXPECT_EQ(list.Entry(1), "b.max");
  EXPECT_EQ(list.SelectedIndex(), -1);
  EXPECT_EQ(list.SelectedFileName(), "");

  list.SelectIndex(1);
  EXPECT_EQ(list.SelectedFileName(), "b.max");
  EXPECT_EQ(selections.count(), 1);

  // The same folder with a trailing separator is no change, so no signal follows.
  list.SetPath(FolderText() + "/");
  EXPECT_EQ(paths.count(), 0);
  list.SetPath(FolderText() + "/sub");
  EXPECT_EQ(paths.count(), 1);
  EXPECT_EQ(list.Count(), 0);
  // Moving to another folder drops the selection, but silently: the count of FileSelected stays at
  // the 1 from SelectIndex, so listeners are not told of a file that is no longer there.
  EXPECT_EQ(list.SelectedIndex(), -1);
  EXPECT_EQ(selections.count(), 1);
}

TEST_F(PlatformListsTest, DriveListReportsRealChangesOnly) {
  const TestVolumes volumes(volumeRoot_, unreadableRoot_);
  DriveList drives(volumes, &parent_);
  QSignalSpy changes(&drives, &DriveList::DriveChanged);
  EXPECT_EQ(drives.Drive(), volumes.DriveOf(FolderText()));
  drives.SetDriveFromPath(FolderText());
  EXPECT_EQ(changes.count(), 0);
  // The path lies below the volume's root, and the list reduces it to that root instead of showing
  // the path itself.
  drives.SetDriveFromPath(volumeRoot_ + "/deeper");
  EXPECT_EQ(drives.Drive(), volumeRoot_);
  EXPECT_EQ(changes.count(), 1);
}

// The name is held as raw bytes, not as a QString, because several cases have no valid text form.
struct NameBytes {
  const char* situation;
  std::string bytes;
};

class PathTextTest : public ::testing::TestWithParam<NameBytes> {};

TEST_P(PathTextTest, EveryNameTurnsBackIntoItsBytes) {
  SCOPED_TRACE(GetParam().situation);
  EXPECT_EQ(NativePath(PathText(GetParam().bytes)), GetParam().bytes);
}

// Literals are split after some escapes because a hexadecimal escape takes in every hex digit that
// follows: the "e" of "es" would otherwise become part of it. The encoded surrogate matters
// because, if accepted as text, it could be confused with the surrogates that stand for single
// bytes.
INSTANTIATE_TEST_SUITE_P(Names, PathTextTest,
                         ::testing::Values(NameBytes{"ASCII", "/data/E120N45.AVG"},
                                           NameBytes{"UTF-8",
                                                     "/donn\xc3\xa9"
                                                     "es/\xe6\x97\xa5/\xf0\x9f\x97\xba"},
                                           NameBytes{"Latin-1", "/caf\xe9/r\xe9sum\xe9"},
                                           NameBytes{"bytes no UTF-8 begins with", "\xff\xfe\x80"},
                                           NameBytes{"cut-off sequence", "/a\xe2\x82"},
                                           NameBytes{"overlong slash", "/a\xc0\xaf"},
                                           NameBytes{"encoded surrogate", "/a\xed\xb2\x80"},
                                           NameBytes{"beyond Unicode", "/a\xf4\x90\x80\x80"}));

TEST(PathText, ReadsUtf8AsTextAndKeepsEachOtherByteApart) {
  EXPECT_EQ(PathText("/donn\xc3\xa9"
                     "es"),
            QString::fromUtf8("/donn\xc3\xa9"
                              "es"));
  const QString latin = PathText("caf\xe9!");
  // Each ASCII character gives one unit and the stray byte one more, so "caf", the byte and "!"
  // make 5. A lone low surrogate cannot come from valid UTF-8, which keeps the byte recognisable
  // on the way back.
  ASSERT_EQ(latin.size(), 5);
  EXPECT_EQ(latin.left(3), "caf");
  EXPECT_TRUE(latin.at(3).isLowSurrogate());
  EXPECT_EQ(latin.at(4), u'!');
}

// A CD-ROM or an old disk may name its folders and files in Latin-1.
class Latin1NamesTest : public PlatformListsTest {
 protected:
  // The base class has made folder_ by the time latin_ is built from it. The subdirectory is
  // created first, and latin_ with it, since the files need their folder to exist.
  Latin1NamesTest() : latin_(folder_.Path() / "tiles \xe9t\xe9") {
    std::filesystem::create_directories(latin_ / "r\xe9gion");
    WriteBytes(latin_ / "E120N45.AVG", "x");
    WriteBytes(latin_ / "caf\xe9.avg", "x");
  }
  QString LatinText() const { return PathText(latin_.native()); }

  const std::filesystem::path latin_;
};

TEST_F(Latin1NamesTest, ListsShowThemAndGiveBackTheirBytes) {
  DirectoryList directories(volumes_, &parent_);
  EXPECT_FALSE(directories.SetPath(LatinText()));
  // The subdirectories close the list, and this folder has one, so the last item is the one with
  // the Latin-1 name.
  const QString region =
      directories.item(directories.count() - 1)->data(DirectoryList::kPathRole).toString();
  EXPECT_EQ(NativePath(region), (latin_ / "r\xe9gion").native());

  FileList files(&parent_);
  files.SetPath(LatinText());
  ASSERT_EQ(files.Count(), 2);
  // The order ignores case: by byte value "E" would come before "c".
  EXPECT_EQ(NativePath(files.Entry(0)), "caf\xe9.avg");
  EXPECT_EQ(files.Entry(1), "E120N45.AVG");
  EXPECT_EQ(NativePath(files.Path()), latin_.native());
}

TEST_F(Latin1NamesTest, ListsStartedInsideSuchAFolderShowIt) {
  // Both lists take their first path from the process's current directory, so it has to change
  // before they are constructed.
  std::filesystem::current_path(latin_);
  const DirectoryList directories(volumes_, &parent_);
  const FileList files(&parent_);
  EXPECT_EQ(NativePath(directories.Path()), latin_.native());
  ASSERT_NE(directories.currentItem(), nullptr);
  EXPECT_EQ(directories.currentItem()->text(), PathText("tiles \xe9t\xe9"));
  EXPECT_EQ(NativePath(files.Path()), latin_.native());
  EXPECT_EQ(files.Count(), 2);
}

TEST(SystemMessageBox, ShowsTheTextUnderTheProgramsNameAndWaitsForOk) {
  QString title;
  QString text;
  QList<QAbstractButton*> buttons;
  // Runs inside the box's own event loop, as the user would.
  QTimer::singleShot(0, [&] {
    QMessageBox* box = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* shown = qobject_cast<QMessageBox*>(window); shown && shown->isVisible())
        box = shown;
    }
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    buttons = box->buttons();
    // Show blocks until the box is closed. This click ends its event loop, and without it the test
    // would hang.
    box->button(QMessageBox::Ok)->click();
  });
  SystemMessageBox().Show(nullptr, QStringLiteral("/media/cdrom: No medium found"));
  EXPECT_EQ(title, "GlobeTile");
  // The system's reason is kept on one line.
  EXPECT_EQ(text, QStringLiteral("/media/cdrom: No\u00A0medium\u00A0found"));
  // Just the number of buttons is used here, as the pointers were collected while the box was open
  // and may outlive it.
  EXPECT_EQ(buttons.size(), 1);
}

}  // namespace
}  // namespace globetile::testing
