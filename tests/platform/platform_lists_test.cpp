// The drive, directory and file lists that stand in for the platform's.
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "platform/system_message_box.h"
#include "window_fixture.h"

namespace globetile::testing {
namespace {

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
  EXPECT_EQ(volumes.DriveOf("/mnt/usbkey"), "/");
  EXPECT_EQ(volumes.DriveOf("/mnt/usb/inner/x"), "/mnt/usb/inner");
}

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

  EXPECT_FALSE(list.SetPath(tiles + "/"));
  EXPECT_EQ(list.Path(), tiles);
  EXPECT_FALSE(list.SetPath(tiles));
  EXPECT_EQ(changes.count(), 1);
}

TEST_F(PlatformListsTest, DirectoryListThatCannotReadStaysAndSaysWhy) {
  DirectoryList list(volumes_, &parent_);
  QSignalSpy changes(&list, &DirectoryList::PathChanged);
  const std::optional<QString> failure = list.SetPath(FolderText() + "/absent");
  ASSERT_TRUE(failure);
  EXPECT_TRUE(failure->contains("No such file or directory")) << failure->toStdString();
  EXPECT_EQ(list.Path(), FolderText());
  EXPECT_EQ(changes.count(), 0);
}

TEST_F(PlatformListsTest, DirectoryListShowsTheChainThenTheSubdirectories) {
  const QString tiles = MakeFolder("tiles");
  MakeFolder("tiles/b");
  MakeFolder("tiles/A");
  DirectoryList list(volumes_, &parent_);
  list.SetPath(tiles);
  ASSERT_GE(list.count(), 3);
  EXPECT_EQ(list.item(0)->data(DirectoryList::kPathRole).toString(), "/");
  EXPECT_EQ(list.currentItem()->data(DirectoryList::kPathRole).toString(), tiles);
  EXPECT_EQ(list.item(list.count() - 2)->data(DirectoryList::kPathRole).toString(), tiles + "/A");
  EXPECT_EQ(list.item(list.count() - 1)->data(DirectoryList::kPathRole).toString(), tiles + "/b");
}

// The leftmost column of `image` in which a row differs from its ground.
int FirstDrawnColumn(const QImage& image, int top, int bottom) {
  const QColor ground = image.pixelColor(image.width() - 1, top);
  for (int x = 0; x < image.width(); ++x) {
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
  EXPECT_EQ(list.item(present)->text(), "tiles");

  // Each level of the chain is set in further than the one above it, and the
  // subdirectories further than the directory that holds them.
  list.doItemsLayout();
  const QImage drawn = list.viewport()->grab().toImage();
  int previousStart = -1;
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

  list.SetPath(FolderText() + "/");
  EXPECT_EQ(paths.count(), 0);
  list.SetPath(FolderText() + "/sub");
  EXPECT_EQ(paths.count(), 1);
  EXPECT_EQ(list.Count(), 0);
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
  drives.SetDriveFromPath(volumeRoot_ + "/deeper");
  EXPECT_EQ(drives.Drive(), volumeRoot_);
  EXPECT_EQ(changes.count(), 1);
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
    box->button(QMessageBox::Ok)->click();
  });
  SystemMessageBox().Show(nullptr, QStringLiteral("/media/cdrom: No medium found"));
  EXPECT_EQ(title, "GlobeTile");
  EXPECT_EQ(text, "/media/cdrom: No medium found");
  EXPECT_EQ(buttons.size(), 1);
}

}  // namespace
}  // namespace globetile::testing
