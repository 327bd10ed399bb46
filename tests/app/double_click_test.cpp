// A double-click on a button that opens a window: its second click, which
// lands where the new window now lies, does not reach that window.
#include <QTest>

#include "window_fixture.h"

namespace globetile::testing {
namespace {

// Between the end of the first click and the second press, as a quick
// user's double-click.
constexpr int kGapMs = 120;

struct DoubleClickCase {
  const char* title;
  WindowId from;
  const char* fromButton;
  WindowId opened;
  const char* underThePointer;  // the button of `opened` that the second click lands on
};

void PrintTo(const DoubleClickCase& c, std::ostream* out) { *out << c.title; }

class DoubleClickTest : public ProgramTest, public ::testing::WithParamInterface<DoubleClickCase> {
 protected:
  DoubleClickTest() {
    const QString tiles = MakeFolder("tiles");
    WriteFlatTile(tiles, "E120N45.MAX", 1);
    // A tile remembered from an earlier walk: CONFIRM would take it at once.
    settings_.sourceDirectory = tiles.toStdString();
    settings_.tileFileName = "E120N45.MAX";
  }

  // A click through the window system, as the pointer gives it; the windows
  // it discards go.
  void ClickOnScreen(WindowId id, const char* buttonName) const {
    QPushButton& button = Button(id, buttonName);
    QWidget& window = *button.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      button.mapTo(&window, button.rect().center()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  bool IsOpen(WindowId id) const { return flow_->FindOpenWindow(id) != nullptr; }
};

TEST_P(DoubleClickTest, TheSecondClickDoesNotReachTheWindowTheFirstOpened) {
  const DoubleClickCase& c = GetParam();
  flow_->OpenWindow(c.from);
  ClickOnScreen(c.from, c.fromButton);
  ASSERT_TRUE(IsOpen(c.opened));
  QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - kGapMs;
  ClickOnScreen(c.opened, c.underThePointer);
  EXPECT_EQ(exitCalls_, 0);
  EXPECT_TRUE(IsOpen(c.opened));

  // Once the interval is over, the same click does its work.
  ClickOnScreen(c.opened, c.underThePointer);
  EXPECT_TRUE(exitCalls_ == 1 || !IsOpen(c.opened));
}

INSTANTIATE_TEST_SUITE_P(
    EveryHandOver, DoubleClickTest,
    ::testing::Values(
        DoubleClickCase{"Destination's CANCEL SELECTION onto the options' EXIT PROGRAM",
                        WindowId::Destination, "dlgbutton(1)", WindowId::Options, "Command2"},
        DoubleClickCase{"the options' CONTINUE onto File selection's CONFIRM", WindowId::Options,
                        "Command1", WindowId::SourceFile, "dlgbutton(0)"},
        DoubleClickCase{"File selection's CONFIRM onto Destination's CONFIRM", WindowId::SourceFile,
                        "dlgbutton(0)", WindowId::Destination, "dlgbutton(0)"},
        DoubleClickCase{"the main window's CONTINUE onto the options' EXIT PROGRAM", WindowId::Main,
                        "Command1", WindowId::Options, "Command2"}));

}  // namespace
}  // namespace globetile::testing
