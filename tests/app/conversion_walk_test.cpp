// The whole walk through the windows, as a user makes it, down to the files
// on disk.
#include <QTest>
#include <filesystem>

#include "engine/pass/conversion_pass.h"
#include "engine/tile/tile_grid.h"
#include "window_fixture.h"

namespace globetile::testing {
namespace {

using ::testing::ElementsAre;

// Counts newline characters, so a last line without one would not count; a file that is missing or
// unreadable gives 0.
int LineCount(const std::filesystem::path& path) {
  const std::string text = FileBytes(path);
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The number of values in a tile at this latitude, taken from the engine's own grid, since the
// count depends on the latitude band.
int CellCount(double latitude) {
  return static_cast<int>(
      DeriveTileGrid({}, SelectLatitudeBand(latitude), TileKind::kAverage).ValueCount());
}

// Both helpers look the control up at each call, because the walk closes the report window and
// opens it again. A button counts as shown only while its window is shown too.
class ConversionWalkTest : public WindowTest {
 protected:
  bool ButtonShown(const char* name) const {
    return ControlOf<QPushButton>(WindowId::Report, name).isVisible();
  }
  QString Status() const { return ControlOf<QLabel>(WindowId::Report, "Label2").text(); }
};

// The options are set once, before the first tile. The second tile goes from File selection
// straight to the destination, so its 120 lines from values of -5 show that both options still
// hold: unfused, it would give one rectangle for each cell.
TEST_F(ConversionWalkTest, ConvertsTwoTilesWithTheOptionsChosenOnce) {
  const QString tiles = MakeFolder("tiles");
  const QString out = MakeFolder("out");
  // Fused, each of the 120 rows of equal values is one rectangle; with ALL
  // file, values below sea level count too.
  WriteFlatTile(tiles, "E120N45.AVG", 250);
  WriteFlatTile(tiles, "W075S12.MIN", -5);
  flow_->OpenWindow(WindowId::Main);

  Click(WindowId::Main, "Command1");
  QTest::mouseClick(&ControlOf<QRadioButton>(WindowId::Options, "srtp"), Qt::LeftButton);
  QTest::mouseClick(&ControlOf<QRadioButton>(WindowId::Options, "allfile"), Qt::LeftButton);
  Click(WindowId::Options, "Command1");
  EXPECT_EQ(settings_.fuseEqualCells, 1);
  EXPECT_EQ(settings_.aboveSeaLevelOnly, 0);

  ConfirmTile(tiles, QStringLiteral("E120N45.AVG"));
  EXPECT_EQ(settings_.sourceDirectory, tiles.toStdString());
  TypeDestination(out);
  Click(WindowId::Destination, "dlgbutton(0)");
  // The destination is stored with a trailing separator, unlike the source directory above.
  EXPECT_EQ(settings_.destinationDirectory, out.toStdString() + "/");
  EXPECT_EQ(ControlOf<QLabel>(WindowId::Report, "Label1").text(),
            "The following files E120N45a.mif & E120N45a.mid will be generated on  " + out + "/");

  Click(WindowId::Report, "Command4");
  const std::filesystem::path outPath = out.toStdString();
  // The letter after the tile's name follows its kind: "a" for AVG here, "l" for MIN further down.
  EXPECT_THAT(FileNamesIn(outPath), ElementsAre("E120N45a.mid", "E120N45a.mif"));
  EXPECT_EQ(LineCount(outPath / "E120N45a.mid"), 120);
  // The first number is the cells of the tile, the second the rectangles written.
  EXPECT_EQ(Status().toStdString(), CompletionMessage(CellCount(45), 120));
  EXPECT_TRUE(ButtonShown("Command1"));
  EXPECT_TRUE(ButtonShown("Command2"));
  EXPECT_TRUE(ButtonShown("Command3"));
  EXPECT_FALSE(ButtonShown("Command4"));
  EXPECT_FALSE(ButtonShown("Command5"));

  Click(WindowId::Report, "Command1");
  EXPECT_EQ(flow_->FindOpenWindow(WindowId::Report), nullptr);
  // Back on the tile just converted, in its folder.
  EXPECT_EQ(ControlOf<FileList>(WindowId::SourceFile, "Filelistbox").SelectedFileName(),
            "E120N45.AVG");
  EXPECT_EQ(Choice(), tiles + "/E120N45.AVG");
  ConfirmTile(tiles, QStringLiteral("W075S12.MIN"));
  // The route is filled in from the stored destination, shown without the separator it is stored
  // with.
  EXPECT_EQ(ControlOf<QLineEdit>(WindowId::Destination, "route").text(), out);
  Click(WindowId::Destination, "dlgbutton(0)");
  EXPECT_EQ(ControlOf<QLabel>(WindowId::Report, "Label1").text(),
            "The following files W075S12l.mif & W075S12l.mid will be generated on  " + out + "/");
  // The report starts afresh for the second tile, with no status left from the first and the
  // button that converts back in place.
  EXPECT_TRUE(Status().isEmpty());
  EXPECT_TRUE(ButtonShown("Command4"));
  EXPECT_FALSE(ButtonShown("Command1"));
  Click(WindowId::Report, "Command4");

  EXPECT_THAT(FileNamesIn(outPath),
              ElementsAre("E120N45a.mid", "E120N45a.mif", "W075S12l.mid", "W075S12l.mif"));
  EXPECT_EQ(LineCount(outPath / "W075S12l.mid"), 120);
  EXPECT_EQ(Status().toStdString(), CompletionMessage(CellCount(-12), 120));
  EXPECT_TRUE(messages_->texts.isEmpty());
}

TEST_F(ConversionWalkTest, StatusLineIsDrawnWhileTheConversionHoldsTheEventLoop) {
  const QString tiles = MakeFolder("tiles");
  WriteFlatTile(tiles, "E010N10.MAX", 7);
  flow_->OpenWindow(WindowId::Main);
  WalkToReport(tiles, QStringLiteral("E010N10.MAX"), FolderText());

  // Paint events reach the label only through the forced repaints while the
  // click runs; nothing else is served in between.
  struct PaintRecorder : QObject {
    QStringList painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
      // The text is noted at the moment of painting, since the label holds only the last one
      // afterwards. The cast holds because the filter is installed on a QLabel alone.
      if (event->type() == QEvent::Paint) painted << static_cast<QLabel*>(watched)->text();
      // False lets the event go on to the label, which still draws itself.
      return false;
    }
  } recorder;
  // Only a window on the screen is drawn.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&OpenWindow(WindowId::Report)));
  auto& status = ControlOf<QLabel>(WindowId::Report, "Label2");
  // Installed only once the window is exposed, so that its first painting, before the click, does
  // not take the place of entry 0.
  status.installEventFilter(&recorder);
  Click(WindowId::Report, "Command4");
  status.removeEventFilter(&recorder);

  // An ASSERT, not an EXPECT, as the calls of at() below need both entries to exist.
  ASSERT_GE(recorder.painted.size(), 2);
  EXPECT_EQ(recorder.painted.at(0), "Processing under way");
  EXPECT_EQ(recorder.painted.at(1), status.text());
}

// Folders named in Latin-1, as on an old disk: the program starts inside one,
// which holds the tile and takes the pair.
TEST_F(ConversionWalkTest, ConvertsWhereTheFolderNamesAreNotUtf8) {
  // The literal is in two parts because a hex escape takes in every hex digit after it: the "e" of
  // "es" would become part of the number.
  const std::filesystem::path folder = folder_.Path() /
                                       "donn\xe9"
                                       "es";
  std::filesystem::create_directories(folder);
  WriteTile(folder / "E120N45.AVG",
            std::vector<std::int16_t>(static_cast<std::size_t>(CellCount(45)), 250));
  // This comes before any window opens, since the lists take their starting path from the
  // process's current directory.
  std::filesystem::current_path(folder);
  flow_->OpenWindow(WindowId::Main);

  Click(WindowId::Main, "Command1");
  Click(WindowId::Options, "Command1");
  SelectFileEntry(QStringLiteral("E120N45.AVG"));
  Click(WindowId::SourceFile, "dlgbutton(0)");
  // Compared as bytes: the lists hold the byte E9 as the lone surrogate U+DCE9, which must turn
  // back into E9 here.
  EXPECT_EQ(settings_.sourceDirectory, folder.native());
  EXPECT_EQ(settings_.tileFileName, "E120N45.AVG");
  // The destination opens at the current folder.
  Click(WindowId::Destination, "dlgbutton(0)");
  EXPECT_EQ(settings_.destinationDirectory, folder.native() + "/");

  Click(WindowId::Report, "Command4");
  // Fusing was not chosen this time, so each cell is a rectangle of its own and both numbers are
  // the same.
  EXPECT_EQ(Status().toStdString(), CompletionMessage(CellCount(45), CellCount(45)));
  EXPECT_THAT(FileNamesIn(folder), ElementsAre("E120N45.AVG", "E120N45a.mid", "E120N45a.mif"));
}

}  // namespace
}  // namespace globetile::testing
