// The control that has the keyboard focus shows it at every moment, from the
// window's opening on, in an outline that stands out from what the control
// shows without the focus by at least 3:1 and moves nothing around it.
#include <QImage>
#include <QTest>

#include "window_fixture.h"

namespace globetile::testing {
namespace {

struct FocusCase {
  WindowId window;
  const char* focused;  // nullptr: the control the window opens with
  const char* expectedName;
};

void PrintTo(const FocusCase& c, std::ostream* out) {
  *out << "window " << static_cast<int>(c.window) << ", " << c.expectedName;
}

class FocusOutlineTest : public ProgramTest, public ::testing::WithParamInterface<FocusCase> {};

// Whether a line of the control's rectangle, as far in as `depth` pixels
// from the given side, changed by 3:1 along at least half its length.
bool OutlinedOnSide(const QImage& focused, const QImage& unfocused, const QRect& control,
                    int side) {
  for (int depth = 0; depth < 6; ++depth) {
    const bool horizontal = side < 2;
    const int length = horizontal ? control.width() : control.height();
    int changed = 0;
    for (int along = 0; along < length; ++along) {
      QPoint point = horizontal
                         ? QPoint(control.left() + along,
                                  side == 0 ? control.top() + depth : control.bottom() - depth)
                         : QPoint(side == 2 ? control.left() + depth : control.right() - depth,
                                  control.top() + along);
      if (ContrastRatio(focused.pixelColor(point), unfocused.pixelColor(point)) >= 3) ++changed;
    }
    if (2 * changed >= length) return true;
  }
  return false;
}

TEST_P(FocusOutlineTest, TheFocusedControlIsOutlinedAndNothingMoves) {
  const FocusCase& c = GetParam();
  FlowWindow& window = OpenedWindow(c.window);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  if (c.focused) ControlOf<QWidget>(c.window, c.focused).setFocus(Qt::MouseFocusReason);
  QWidget* control = window.focusWidget();
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->objectName(), c.expectedName);
  const QImage focused = window.grab().toImage();
  control->clearFocus();
  const QImage unfocused = window.grab().toImage();

  const QRect rect(control->mapTo(&window, QPoint()), control->size());
  for (int side = 0; side < 4; ++side) {
    EXPECT_TRUE(OutlinedOnSide(focused, unfocused, rect, side)) << "side " << side;
  }
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (rect.contains(x, y)) continue;
      ASSERT_EQ(focused.pixel(x, y), unfocused.pixel(x, y)) << "at " << x << ", " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfControl, FocusOutlineTest,
                         ::testing::Values(FocusCase{WindowId::Main, "Command1", "Command1"},
                                           FocusCase{WindowId::Main, "Command2", "Command2"},
                                           FocusCase{WindowId::Main, nullptr, "Command3"},
                                           FocusCase{WindowId::SourceFile, nullptr, "Dirsbox"},
                                           FocusCase{WindowId::SourceFile, "Filelistbox",
                                                     "Filelistbox"},
                                           FocusCase{WindowId::Destination, nullptr, "Drive1"}));

}  // namespace
}  // namespace globetile::testing
