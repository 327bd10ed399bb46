// Which window each button leads to, and what a window shows when it is
// reached again.
#include <QTest>

#include "window_fixture.h"

namespace globetile::testing {
namespace {

// GoogleTest builds a new fixture object for each test, so every test starts from a main window
// that has just been opened, whatever the test before it opened or chose.
class NavigationTest : public WindowTest {
 protected:
  NavigationTest() { flow_->OpenWindow(WindowId::Main); }

  // Reads the radio button in the window and not settings_, so a test can tell what Options shows
  // from what is stored. The two may differ until Continue is pressed.
  bool Chosen(const char* option) const {
    return ControlOf<QRadioButton>(WindowId::Options, option).isChecked();
  }
  // Goes through a simulated left click, as a user's choice does, and not through setChecked. With
  // no position given, the click lands in the middle of the widget.
  void Choose(const char* option) const {
    QTest::mouseClick(&ControlOf<QRadioButton>(WindowId::Options, option), Qt::LeftButton);
  }
  // The null check must come first, because FindOpenWindow gives back a null pointer when there is
  // no such window. A window that is found but hidden counts as not open.
  bool IsOpen(WindowId id) const {
    const FlowWindow* window = flow_->FindOpenWindow(id);
    return window && window->isVisible();
  }
};

TEST_F(NavigationTest, StartsWithTheMainWindowAlone) {
  for (const WindowId id :
       {WindowId::Options, WindowId::SourceFile, WindowId::Destination, WindowId::Report,
        WindowId::GlobeInfo, WindowId::MifInfo, WindowId::Agreement, WindowId::Contact}) {
    EXPECT_FALSE(IsOpen(id));
  }
  EXPECT_TRUE(IsOpen(WindowId::Main));
}

TEST_F(NavigationTest, OptionsChoicesExcludeWithinTheirGroupOnly) {
  Click(WindowId::Main, "Command1");
  EXPECT_TRUE(Chosen("teronly"));
  EXPECT_TRUE(Chosen("unicell"));
  // teronly and allfile form one group, unicell and srtp the other. Each click is checked on both
  // sides: its own group must lose the old choice and the other group must keep its own.
  Choose("allfile");
  EXPECT_FALSE(Chosen("teronly"));
  EXPECT_TRUE(Chosen("unicell"));
  Choose("srtp");
  EXPECT_FALSE(Chosen("unicell"));
  EXPECT_TRUE(Chosen("allfile"));
}

TEST_F(NavigationTest, OptionsContinueWritesBothFieldsEvenUnchanged) {
  // Both fields start at the opposite of what the default choices stand for (unicell writes 0,
  // teronly writes 1), so the checks can pass only if Continue writes them with no option clicked.
  settings_.fuseEqualCells = 1;
  settings_.aboveSeaLevelOnly = 0;
  Click(WindowId::Main, "Command1");
  Click(WindowId::Options, "Command1");
  EXPECT_EQ(settings_.fuseEqualCells, 0);
  EXPECT_EQ(settings_.aboveSeaLevelOnly, 1);
  EXPECT_FALSE(IsOpen(WindowId::Options));
  EXPECT_TRUE(IsOpen(WindowId::SourceFile));
}

TEST_F(NavigationTest, OpenOptionsWindowIsOnlyRaisedByMainContinue) {
  Click(WindowId::Main, "Command1");
  FlowWindow* options = flow_->FindOpenWindow(WindowId::Options);
  // srtp is not the default choice, so finding it still chosen at the end shows that the window
  // was not reset, beyond the pointer check that it is the same object.
  Choose("srtp");
  Click(WindowId::Main, "Command1");
  EXPECT_EQ(flow_->FindOpenWindow(WindowId::Options), options);
  EXPECT_TRUE(Chosen("srtp"));
}

TEST_F(NavigationTest, MainContinueOpensFreshOptionsBesideAnOpenChainWindow) {
  Click(WindowId::Main, "Command1");
  Click(WindowId::Options, "Command1");
  // Continue in Options has closed that window, so this click finds none to raise and opens a new
  // one with the default choices, although File selection is still open.
  Click(WindowId::Main, "Command1");
  EXPECT_TRUE(IsOpen(WindowId::SourceFile));
  EXPECT_TRUE(IsOpen(WindowId::Options));
  EXPECT_TRUE(Chosen("teronly"));
  EXPECT_TRUE(Chosen("unicell"));
}

TEST_F(NavigationTest, WaysBackShowTheDefaultOptionsButKeepTheSettings) {
  const QString tiles = MakeFolder("tiles");
  WriteFlatTile(tiles, "E120N45.MAX", 3);
  Click(WindowId::Main, "Command1");
  Choose("srtp");
  Click(WindowId::Options, "Command1");
  ConfirmTile(tiles, QStringLiteral("E120N45.MAX"));

  Click(WindowId::Destination, "dlgbutton(1)");
  EXPECT_FALSE(IsOpen(WindowId::Destination));
  EXPECT_TRUE(Chosen("unicell"));
  // The window shows unicell again, which stands for 0, while the stored value is still the 1 that
  // srtp wrote. Only the next Continue in Options would bring them together.
  EXPECT_EQ(settings_.fuseEqualCells, 1);
  // The folder the list showed on opening stays stored.
  EXPECT_EQ(settings_.destinationDirectory, FolderText().toStdString());

  // Chosen again because Continue writes what the window shows: with unicell left in place it
  // would store 0, and the last check could not tell a kept setting from a default.
  Choose("srtp");
  Click(WindowId::Options, "Command1");
  ConfirmTile(tiles, QStringLiteral("E120N45.MAX"));
  Click(WindowId::Destination, "dlgbutton(0)");
  // The order matters: Command2 appears only once Command4 has run the conversion.
  Click(WindowId::Report, "Command4");
  Click(WindowId::Report, "Command2");
  EXPECT_FALSE(IsOpen(WindowId::Report));
  EXPECT_TRUE(Chosen("unicell"));
  EXPECT_EQ(settings_.fuseEqualCells, 1);
}

TEST_F(NavigationTest, ReportCancelReturnsToMainWithSettingsUnchanged) {
  const QString tiles = MakeFolder("tiles");
  WriteFlatTile(tiles, "E120N45.MAX", 3);
  WalkToReport(tiles, QStringLiteral("E120N45.MAX"), FolderText());
  // A copy taken just before the click, so the checks below compare with what the walk to the
  // report stored and not with the initial settings.
  const ConversionSettings before = settings_;
  Click(WindowId::Report, "Command5");
  EXPECT_FALSE(IsOpen(WindowId::Report));
  EXPECT_TRUE(IsOpen(WindowId::Main));
  EXPECT_EQ(settings_.tileFileName, before.tileFileName);
  EXPECT_EQ(settings_.destinationDirectory, before.destinationDirectory);
  EXPECT_EQ(settings_.sourceDirectory, before.sourceDirectory);
}

TEST_F(NavigationTest, HandOverToAnOpenReportKeepsItsNamesAndState) {
  const QString tiles = MakeFolder("tiles");
  WriteFlatTile(tiles, "E120N45.MAX", 3);
  WriteFlatTile(tiles, "E121N45.MAX", 3);
  WalkToReport(tiles, QStringLiteral("E120N45.MAX"), FolderText());
  FlowWindow* report = flow_->FindOpenWindow(WindowId::Report);
  const QString names = ControlOf<QLabel>(WindowId::Report, "Label1").text();

  // The second walk confirms a different tile while the first report is still open. Had the
  // hand-over refilled the report, Label1 would name E121N45 and differ from the text saved above.
  WalkToReport(tiles, QStringLiteral("E121N45.MAX"), FolderText());
  EXPECT_EQ(flow_->FindOpenWindow(WindowId::Report), report);
  EXPECT_EQ(ControlOf<QLabel>(WindowId::Report, "Label1").text(), names);
  EXPECT_TRUE(ControlOf<QPushButton>(WindowId::Report, "Command4").isVisible());
}

TEST_F(NavigationTest, FrameCloseOnlyClosesAndTheNextOpeningStartsAfresh) {
  Click(WindowId::Main, "Command1");
  Click(WindowId::Options, "Command1");
  Click(WindowId::Main, "Command3");
  const FlowWindow* info = flow_->FindOpenWindow(WindowId::GlobeInfo);
  Click(WindowId::Main, "Command3");
  EXPECT_EQ(flow_->FindOpenWindow(WindowId::GlobeInfo), info);

  const ConversionSettings before = settings_;
  // close() sends the widget the same close event as its frame button does, without any button of
  // the window being pressed.
  OpenWindow(WindowId::GlobeInfo).close();
  OpenWindow(WindowId::SourceFile).close();
  EXPECT_FALSE(IsOpen(WindowId::GlobeInfo));
  EXPECT_FALSE(IsOpen(WindowId::SourceFile));
  // Closing File selection must not count as confirming it, which would have opened Destination.
  EXPECT_FALSE(IsOpen(WindowId::Destination));
  EXPECT_EQ(settings_.sourceDirectory, before.sourceDirectory);
  EXPECT_EQ(exitCalls_, 0);

  Click(WindowId::Main, "Command1");
  Click(WindowId::Options, "Command1");
  EXPECT_TRUE(IsOpen(WindowId::SourceFile));
}

TEST_F(NavigationTest, DestinationFrameCloseKeepsTheSettingItTookOnOpening) {
  const QString tiles = MakeFolder("tiles");
  WriteFlatTile(tiles, "E120N45.MAX", 3);
  Click(WindowId::Main, "Command1");
  Click(WindowId::Options, "Command1");
  ConfirmTile(tiles, QStringLiteral("E120N45.MAX"));
  // This text must leave no trace: the setting checked at the end is the folder stored when
  // Destination opened, as the typed path was never confirmed.
  TypeDestination(QStringLiteral("/typed/but/not/confirmed"));
  OpenWindow(WindowId::Destination).close();
  EXPECT_FALSE(IsOpen(WindowId::Destination));
  EXPECT_FALSE(IsOpen(WindowId::Report));
  EXPECT_EQ(settings_.destinationDirectory, FolderText().toStdString());
}

}  // namespace
}  // namespace globetile::testing
