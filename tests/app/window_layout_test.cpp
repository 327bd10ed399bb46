// Captions, outer sizes, positions and keyboard order of the chain windows.
#include "window_fixture.h"
#include "window_kit/twips_layout.h"

namespace globetile::testing {
namespace {

QRect PixelRect(int left, int top, int width, int height) {
  return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

struct WindowFrame {
  WindowId id;
  const char* caption;
  QRect outer;
};

class ChainWindowFrameTest : public WindowTest,
                             public ::testing::WithParamInterface<WindowFrame> {};

TEST_P(ChainWindowFrameTest, CaptionSizeAndPositionFollowTheLayout) {
  flow_->OpenWindow(GetParam().id);
  const FlowWindow& window = OpenWindow(GetParam().id);
  EXPECT_EQ(window.windowTitle(), GetParam().caption);
  EXPECT_EQ(window.frameGeometry(), GetParam().outer);
}

INSTANTIATE_TEST_SUITE_P(
    ChainWindows, ChainWindowFrameTest,
    ::testing::Values(
        WindowFrame{WindowId::Options, "Selection of options", PixelRect(3204, 2148, 6348, 6216)},
        WindowFrame{WindowId::SourceFile, "File selection", PixelRect(3168, 2172, 6408, 5868)},
        WindowFrame{WindowId::Destination, "Definition of the DESTINATION repertory",
                    PixelRect(3180, 2220, 6384, 5784)},
        WindowFrame{WindowId::Report, "processing report", PixelRect(3216, 2172, 6348, 6216)}));

struct ControlPlace {
  WindowId id;
  const char* name;
  QRect rect;
};

class ControlPlaceTest : public WindowTest, public ::testing::WithParamInterface<ControlPlace> {};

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
  do {
    if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && control->isVisible()) {
      names << control->objectName();
    }
    control = control->nextInFocusChain();
  } while (control != &first);
  return names;
}

TEST_F(WindowTest, SourceFileKeyboardOrderSkipsTheDisabledTextBoxes) {
  flow_->OpenWindow(WindowId::SourceFile);
  EXPECT_EQ(
      TabOrderFrom(ControlOf<QWidget>(WindowId::SourceFile, "Dirsbox")),
      QStringList({"Dirsbox", "Filelistbox", "Drivedropdown", "dlgbutton(1)", "dlgbutton(0)"}));
}

TEST_F(WindowTest, DestinationKeyboardOrderStartsAtTheDriveList) {
  flow_->OpenWindow(WindowId::Destination);
  EXPECT_EQ(TabOrderFrom(ControlOf<QWidget>(WindowId::Destination, "Drive1")),
            QStringList({"Drive1", "dlgbutton(0)", "dlgbutton(1)", "route", "Dir1", "Text1"}));
}

TEST_F(WindowTest, ReportKeyboardOrderBeginsWithTheButtonsOfTheDoneState) {
  flow_->OpenWindow(WindowId::Report);
  auto& first = ControlOf<QWidget>(WindowId::Report, "Command1");
  first.show();
  ControlOf<QWidget>(WindowId::Report, "Command2").show();
  ControlOf<QWidget>(WindowId::Report, "Command3").show();
  EXPECT_EQ(TabOrderFrom(first),
            QStringList({"Command1", "Command2", "Command3", "Command4", "Command5"}));
}

}  // namespace
}  // namespace globetile::testing
