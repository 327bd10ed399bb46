// Captions, frames, outer sizes, positions and keyboard order of the chain
// windows.
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "window_fixture.h"
#include "window_kit/fixed_text_controls.h"
#include "window_kit/twips_layout.h"

namespace globetile::testing {
namespace {

struct WindowFrame {
  WindowId id;
  const char* caption;
  // PixelRect takes twips, and the numbers fit 15 twips to a pixel, rounded: 3204, 2148, 6348,
  // 6216 become 214, 143 and 423 x 414, the window that the placement rows further down use.
  QRect outer;
};

class ChainWindowFrameTest : public WindowTest,
                             public ::testing::WithParamInterface<WindowFrame> {};

TEST_P(ChainWindowFrameTest, CaptionSizeAndPositionFollowTheLayout) {
  flow_->OpenWindow(GetParam().id);
  // This is the fixture's OpenWindow, not the flow's: it hands back a reference to the window that
  // the line above had the flow open.
  const FlowWindow& window = OpenWindow(GetParam().id);
  EXPECT_EQ(window.windowTitle(), GetParam().caption);
  EXPECT_TRUE(PlacedAsLaidOut(window, GetParam().outer));
}

INSTANTIATE_TEST_SUITE_P(
    ChainWindows, ChainWindowFrameTest,
    ::testing::Values(
        WindowFrame{WindowId::Options, "Selection of options", PixelRect(3204, 2148, 6348, 6216)},
        WindowFrame{WindowId::SourceFile, "File selection", PixelRect(3168, 2172, 6408, 5868)},
        WindowFrame{WindowId::Destination, "Definition of the DESTINATION repertory",
                    PixelRect(3180, 2220, 6384, 5784)},
        WindowFrame{WindowId::Report, "processing report", PixelRect(3216, 2172, 6348, 6216)}));

struct FrameButtons {
  WindowId id;
  bool offered;  // the window menu, minimise, maximise and close
};

class ChainWindowButtonsTest : public WindowTest,
                               public ::testing::WithParamInterface<FrameButtons> {};

// What the window system is asked for: File selection's frame has a caption
// and a sizable border but no buttons and no window menu.
TEST_P(ChainWindowButtonsTest, FrameOffersItsButtonsOnlyWhereTheLayoutHasThem) {
  // windowHandle() is null until the widget has a native window. The ASSERT after it ends the test
  // in that case, because the flags are read through this pointer.
  const QWindow* frame = OpenedWindow(GetParam().id).windowHandle();
  ASSERT_NE(frame, nullptr);
  // These are the flags of the QWindow, which the platform plugin works from, rather than those
  // kept by the widget.
  const Qt::WindowFlags flags = frame->flags();
  EXPECT_TRUE(flags.testFlag(Qt::Window));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
  const struct {
    Qt::WindowType flag;
    const char* name;
  } buttons[] = {{Qt::WindowSystemMenuHint, "window menu"},
                 {Qt::WindowMinimizeButtonHint, "minimise"},
                 {Qt::WindowMaximizeButtonHint, "maximise"},
                 {Qt::WindowCloseButtonHint, "close"}};
  // EXPECT lets the loop go on after a mismatch, and the streamed name tells which of the four
  // hints differs.
  for (const auto& [flag, name] : buttons) {
    EXPECT_EQ(flags.testFlag(flag), GetParam().offered) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(ChainWindows, ChainWindowButtonsTest,
                         ::testing::Values(FrameButtons{WindowId::SourceFile, false},
                                           FrameButtons{WindowId::Destination, true}));

// Only a position comes back from the calculation, so a window too large for the area is moved but
// not made smaller here. FramedPlacement covers the case where the size changes too.
struct Placement {
  const char* situation;
  QRect wanted;
  QRect available;
  QPoint placed;
};

class WindowPlacementTest : public ::testing::TestWithParam<Placement> {};

// The rows expect the right and bottom edges to be pulled in, with the left and top edges winning
// if both cannot fit. On the 960 x 510 area the top becomes 510 - 414 = 96, and on the narrow one
// the left becomes 600 - 423 = 177. On 400 x 300 at 0, 24 the window is too large both ways and
// starts at the area's own corner.
TEST_P(WindowPlacementTest, WindowLiesOnTheAvailableArea) {
  SCOPED_TRACE(GetParam().situation);
  EXPECT_EQ(PositionOnAvailableArea(GetParam().wanted, GetParam().available), GetParam().placed);
}

// A window of the layouts, 423 x 414 pixels at 214, 143, on screens of
// several sizes; a panel may take the top or the left of the screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlacementTest,
    ::testing::Values(
        Placement{"large screen", {214, 143, 423, 414}, {0, 0, 1920, 1050}, {214, 143}},
        Placement{"scaled by two", {214, 143, 423, 414}, {0, 0, 960, 510}, {214, 96}},
        Placement{"narrow", {214, 143, 423, 414}, {0, 0, 600, 800}, {177, 143}},
        Placement{"panel at the top", {214, 10, 423, 414}, {0, 32, 1024, 736}, {214, 32}},
        Placement{"panel at the left", {20, 143, 423, 414}, {64, 0, 960, 768}, {64, 143}},
        Placement{"smaller than the window", {214, 143, 423, 414}, {0, 24, 400, 300}, {0, 24}},
        Placement{"second screen", {214, 143, 423, 414}, {1920, 0, 1280, 1024}, {1920, 143}}));

// `wanted` is where the frame's corner should go, while `client` is the size inside the frame. An
// empty `available` stands for having no screen, and then both are expected back unchanged.
struct FramedPlacement {
  const char* situation;
  QPoint wanted;
  QSize client;
  QRect available;
  WindowPlace placed;
};

class FramedPlacementTest : public ::testing::TestWithParam<FramedPlacement> {};

// The margins are left 4, top 24, right 4 and bottom 4, so a frame adds 8 to the width and 28 to
// the height: 442 x 414 becomes 450 x 442. In a height of 540 the frame's top moves to 540 - 442 =
// 98. In 512 x 384 the left is 512 - 450 = 62, and the client height shrinks to 384 - 28 = 356.
TEST_P(FramedPlacementTest, WindowAndItsFrameLieOnTheAvailableArea) {
  SCOPED_TRACE(GetParam().situation);
  const WindowPlace placed = PlaceOnAvailableArea(GetParam().wanted, GetParam().client,
                                                  QMargins(4, 24, 4, 4), GetParam().available);
  EXPECT_EQ(placed.framePosition, GetParam().placed.framePosition);
  EXPECT_EQ(placed.clientSize, GetParam().placed.clientSize);
}

// The main window, 442 x 414 pixels at 205, 121, in a frame with a title bar
// of 24 pixels: on a 1024 x 768 screen scaled by two, its client area is
// made lower so that the frame, too, fits the screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, FramedPlacementTest,
    ::testing::Values(
        FramedPlacement{
            "large screen", {205, 121}, {442, 414}, {0, 0, 1920, 1050}, {{205, 121}, {442, 414}}},
        FramedPlacement{"frame past the bottom",
                        {205, 121},
                        {442, 414},
                        {0, 0, 1024, 540},
                        {{205, 98}, {442, 414}}},
        FramedPlacement{"1024 x 768 scaled by two",
                        {205, 121},
                        {442, 414},
                        {0, 0, 512, 384},
                        {{62, 0}, {442, 356}}},
        FramedPlacement{"narrower than the window",
                        {205, 121},
                        {442, 414},
                        {0, 0, 400, 1000},
                        {{0, 121}, {392, 414}}},
        FramedPlacement{"no screen", {205, 121}, {442, 414}, {}, {{205, 121}, {442, 414}}}));

// A window taller than its screen, with a button at the top and one at the
// bottom of its client area.
class TallWindow : public FlowWindow {
 public:
  // At 15 twips to a pixel the client area is 30000 / 15 = 2000 pixels high, and the second button
  // starts at 1960. The test below relies on both numbers, so change them together. The top button
  // is added first because Qt's focus chain follows the order of creation unless told otherwise.
  explicit TallWindow(WindowFlow& flow) : FlowWindow(flow, WindowId::GlobeInfo) {
    PlaceOnScreenInTwips(600, 600, 6000, 30000);
    AddButton(Client(), "top", QStringLiteral("top"), {120, 120, 1500, 372}, QFont(), [] {});
    AddButton(Client(), "bottom", QStringLiteral("bottom"), {120, 29400, 1500, 372}, QFont(),
              [] {});
  }
};

TEST_F(WindowTest, WindowTallerThanItsScreenFitsItAndKeepsEveryControlReachable) {
  TallWindow window(*flow_);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect available = window.screen()->availableGeometry();
  // On a screen of 2000 pixels or more the window would fit without scrolling, and the rest of the
  // test would prove nothing.
  ASSERT_LT(available.height(), 2000);
  EXPECT_TRUE(available.contains(window.frameGeometry()));

  // Tab reaches the bottom button, and the client area scrolls it into view.
  auto& bottom = *window.findChild<QPushButton*>("bottom");
  // focusWidget() names the child last given the focus even when the window is not the active one,
  // so the key press reaches the top button without help from a window manager.
  window.findChild<QPushButton*>("top")->setFocus();
  QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(window.focusWidget(), &bottom);
  // mapTo counts the scroll offset, so this is where the button appears now. geometry(), checked
  // at the end, is relative to the button's parent and must not change: the area is scrolled, and
  // the layout is not squeezed to fit.
  const QRect shown(bottom.mapTo(&window, QPoint(0, 0)), bottom.size());
  EXPECT_TRUE(window.rect().contains(shown));
  EXPECT_EQ(bottom.geometry(), PixelRect(120, 29400, 1500, 372));
}

struct ControlPlace {
  WindowId id;
  const char* name;
  QRect rect;
};

class ControlPlaceTest : public WindowTest, public ::testing::WithParamInterface<ControlPlace> {};

// geometry() is relative to the parent widget, so a control inside a container is listed with its
// place in that container. ControlOf searches by object name and throws when there is no such
// control, which fails the row.
TEST_P(ControlPlaceTest, ControlKeepsItsRectangleInItsParent) {
  flow_->OpenWindow(GetParam().id);
  EXPECT_EQ(ControlOf<QWidget>(GetParam().id, GetParam().name).geometry(), GetParam().rect);
}

INSTANTIATE_TEST_SUITE_P(
    ChainWindows, ControlPlaceTest,
    ::testing::Values(
        ControlPlace{WindowId::Options, "srtp", PixelRect(120, 120, 3972, 252)},
        ControlPlace{WindowId::Options, "Command2", PixelRect(3600, 5040, 2292, 492)},
        ControlPlace{WindowId::SourceFile, "Dirsbox", PixelRect(240, 1800, 2412, 2400)},
        ControlPlace{WindowId::SourceFile, "fichin", PixelRect(600, 4800, 5292, 372)},
        ControlPlace{WindowId::Destination, "route", PixelRect(480, 4200, 5412, 372)},
        ControlPlace{WindowId::Destination, "dlgbutton(1)", PixelRect(3480, 4800, 2412, 612)},
        ControlPlace{WindowId::Report, "Label2", PixelRect(360, 2280, 5652, 852)},
        ControlPlace{WindowId::Report, "Command3", PixelRect(3480, 5400, 2172, 492)}));

// The names of the controls that Tab reaches, in order, from `first`.
QStringList TabOrderFrom(QWidget& first) {
  QStringList names;
  QWidget* control = &first;
  // Qt's focus chain is a ring through the window's widgets, so the walk ends when it comes back
  // to `first`. Testing at the bottom of the loop lets `first` itself be considered.
  do {
    // The ring also holds widgets that Tab passes over. isVisible() is false while a parent is
    // hidden, so the window must be open before the walk or the list stays empty.
    if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && control->isVisible()) {
      names << control->objectName();
    }
    control = control->nextInFocusChain();
  } while (control != &first);
  return names;
}

TEST_F(WindowTest, SourceFileKeyboardOrderSkipsTheDisabledTextBoxes) {
  flow_->OpenWindow(WindowId::SourceFile);
  // The buttons come as (1) and then (0) here, the reverse of the Destination window.
  EXPECT_EQ(
      TabOrderFrom(ControlOf<QWidget>(WindowId::SourceFile, "Dirsbox")),
      QStringList({"Dirsbox", "Filelistbox", "Drivedropdown", "dlgbutton(1)", "dlgbutton(0)"}));
}

TEST_F(WindowTest, DestinationKeyboardOrderStartsAtTheDriveList) {
  flow_->OpenWindow(WindowId::Destination);
  // The walk begins at the control passed in and goes once round, so what is compared is the order
  // round the ring, counted from Drive1.
  EXPECT_EQ(TabOrderFrom(ControlOf<QWidget>(WindowId::Destination, "Drive1")),
            QStringList({"Drive1", "dlgbutton(0)", "dlgbutton(1)", "route", "Dir1", "Text1"}));
}

TEST_F(WindowTest, ReportKeyboardOrderBeginsWithTheButtonsOfTheDoneState) {
  flow_->OpenWindow(WindowId::Report);
  auto& first = ControlOf<QWidget>(WindowId::Report, "Command1");
  // TabOrderFrom leaves hidden controls out, so the first three buttons are shown by hand. The
  // last two must already be visible once the window is open.
  first.show();
  ControlOf<QWidget>(WindowId::Report, "Command2").show();
  ControlOf<QWidget>(WindowId::Report, "Command3").show();
  EXPECT_EQ(TabOrderFrom(first),
            QStringList({"Command1", "Command2", "Command3", "Command4", "Command5"}));
}

}  // namespace
}  // namespace globetile::testing
