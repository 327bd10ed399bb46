// What must hold at every scale, run again by scripts/window_manager_tests.sh
// with QT_SCALE_FACTOR=2, where a pixel of the layout is several of the
// screen's.
#include <QRadioButton>
#include <QStyle>

#include "window_fixture.h"

namespace globetile::testing {
namespace {

class ScaledWindowsTest : public ProgramTest {};

TEST_F(ScaledWindowsTest, OptionButtonsHoldTheirRoundIndicatorWhole) {
  for (const QRadioButton* option : OpenedWindow(WindowId::Options).findChildren<QRadioButton*>()) {
    SCOPED_TRACE(option->objectName().toStdString());
    QStyleOptionButton drawn;
    drawn.initFrom(option);
    const QRect indicator =
        option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &drawn, option);
    EXPECT_TRUE(option->rect().contains(indicator));
  }
}

// Whatever the label under File selection's directory list holds, the
// window looks the same.
TEST_F(ScaledWindowsTest, NothingShowsThroughFileSelectionsDirectoryList) {
  FlowWindow& window = OpenedWindow(WindowId::SourceFile);
  auto& route = ControlOf<QLabel>(WindowId::SourceFile, "route");
  route.setText(QString(40, QChar(0x2588)));
  const QImage withText = window.grab().toImage();
  route.setText(QString());
  EXPECT_EQ(window.grab().toImage(), withText);
}

}  // namespace
}  // namespace globetile::testing
