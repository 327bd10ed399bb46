// The report window when the conversion meets a file error or a tile of the
// wrong length: the program goes on and the user is told.
#include <filesystem>

#include "window_fixture.h"

namespace globetile::testing {
namespace {

class ReportWindowTest : public WindowTest {
 protected:
  ReportWindowTest() : tiles_(MakeFolder("tiles")) {
    flow_->OpenWindow(WindowId::Main);
    messages_->whileShown = [this] { statusWhileShown_ = Status(); };
  }

  bool ButtonShown(const char* name) const {
    return ControlOf<QPushButton>(WindowId::Report, name).isVisible();
  }
  QString Status() const { return ControlOf<QLabel>(WindowId::Report, "Label2").text(); }

  QString tiles_;
  QString statusWhileShown_;
};

TEST_F(ReportWindowTest, OpensReadyWithAnEmptyStatusLine) {
  WriteFlatTile(tiles_, "E120N45.MAX", 1);
  WalkToReport(tiles_, QStringLiteral("E120N45.MAX"), FolderText());
  EXPECT_TRUE(Status().isEmpty());
  EXPECT_TRUE(ButtonShown("Command4"));
  EXPECT_TRUE(ButtonShown("Command5"));
  for (const char* name : {"Command1", "Command2", "Command3"}) EXPECT_FALSE(ButtonShown(name));
}

TEST_F(ReportWindowTest, MissingDestinationIsShownAndTheProgramGoesOn) {
  WriteFlatTile(tiles_, "E120N45.MAX", 1);
  const QString missing = FolderText() + "/missing";
  WalkToReport(tiles_, QStringLiteral("E120N45.MAX"), missing);
  Click(WindowId::Report, "Command4");

  ASSERT_EQ(messages_->texts.size(), 1);
  EXPECT_TRUE(messages_->texts.first().contains(missing)) << messages_->texts.first().toStdString();
  EXPECT_EQ(Status(), messages_->texts.first());
  for (const char* name : {"Command1", "Command2", "Command3"}) EXPECT_TRUE(ButtonShown(name));
  EXPECT_FALSE(ButtonShown("Command4"));
  EXPECT_FALSE(ButtonShown("Command5"));
  EXPECT_EQ(exitCalls_, 0);
  EXPECT_EQ(statusWhileShown_, messages_->texts.first());

  // Another folder, and the same tile converts.
  Click(WindowId::Report, "Command1");
  ConfirmTile(tiles_, QStringLiteral("E120N45.MAX"));
  TypeDestination(FolderText());
  Click(WindowId::Destination, "dlgbutton(0)");
  Click(WindowId::Report, "Command4");
  EXPECT_TRUE(Status().startsWith("Processing completed."));
}

TEST_F(ReportWindowTest, ShortTileIsWarnedAfterTheCompletionIsShown) {
  WriteTile(tiles_.toStdString() + "/E120N45.MAX", {5, 6, 7});
  WalkToReport(tiles_, QStringLiteral("E120N45.MAX"), FolderText());
  Click(WindowId::Report, "Command4");

  ASSERT_EQ(messages_->texts.size(), 1);
  EXPECT_TRUE(messages_->texts.first().startsWith("Warning: the tile file holds only 3 of the "));
  EXPECT_TRUE(statusWhileShown_.startsWith("Processing completed."));
  EXPECT_EQ(Status(), statusWhileShown_);
  EXPECT_TRUE(ButtonShown("Command1"));
}

}  // namespace
}  // namespace globetile::testing
