/*
 * Checks the main window against a table of its controls and then tries its buttons. Places are
 * kept in twips and turned into pixels only for the comparison, so the tests follow the same
 * layout units as the window. The button tests press each control by name and ask the flow which
 * windows are open, while a count of exit calls tells whether the program was told to end.
 */
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "app/maker_details.h"
#include "window_fixture.h"
#include "window_kit/twips_layout.h"

namespace globetile::testing {
namespace {

// Decides which widget class a control is looked up as; a control with the right name but of the
// other class is not found.
enum class Kind { Label, Button };

// One row of the expected layout, with the place measured inside the window.
struct Control {
  const char* name;
  Kind kind;
  QString text;
  int left, top, width, height;  // twips
  // Buttons leave this empty, and the test reads it only for labels.
  Qt::Alignment alignment;       // labels only
};

// Label13 and Label14 have no text: they are the coloured frames behind Command1 and Command2, so
// a button that moves needs its frame moved with it.
const Control kMainWindowControls[] = {
    {"Label11", Kind::Label, "GlobeTile", 2400, 120, 1692, 372, Qt::AlignHCenter},
    {"Label5", Kind::Label, "reads files from the", 2160, 480, 2172, 252, Qt::AlignHCenter},
    {"Command3", Kind::Button, "GLOBE CD-ROMs", 2160, 720, 2172, 372, {}},
    {"Label1", Kind::Label, "(or parts ot them extracted to another drive/directory) ", 480, 1080,
     5412, 492, Qt::AlignHCenter},
    {"Label7", Kind::Label, "and converts them into ", 960, 1560, 2292, 252, Qt::AlignLeft},
    {"Command4", Kind::Button, ".MIF/.MID", 3360, 1440, 1332, 492, {}},
    {"Label8", Kind::Label, "files", 4800, 1560, 972, 252, Qt::AlignLeft},
    {"Label6", Kind::Label, "ready for importation in MapInfo version 3+", 960, 1920, 4332, 252,
     Qt::AlignHCenter},
    {"Command6", Kind::Button, maker::kName, 2640, 3360, 2412, 372, {}},
    {"Command5", Kind::Button, "standard agreement", 1560, 4080, 3252, 372, {}},
    {"Label13", Kind::Label, "", 720, 5400, 1932, 612, Qt::AlignLeft},
    {"Command1", Kind::Button, "CONTINUE", 840, 5520, 1692, 372, {}},
    {"Label14", Kind::Label, "", 3840, 5400, 1932, 612, Qt::AlignLeft},
    {"Command2", Kind::Button, "EXIT PROGRAM", 3960, 5520, 1692, 372, {}},
};

using MainWindowTest = ProgramTest;

TEST_F(MainWindowTest, CaptionSizeAndPositionFollowTheLayout) {
  FlowWindow& window = OpenedWindow(WindowId::Main);
  EXPECT_EQ(window.windowTitle(), "Conversion of GLOBE  Files to MapInfo");
  EXPECT_TRUE(PlacedAsLaidOut(window, PixelRect(3072, 1812, 6624, 6216)));
}

TEST_F(MainWindowTest, ControlsHaveTheirNamesTextsAndPlaces) {
  FlowWindow& window = OpenedWindow(WindowId::Main);
  for (const Control& control : kMainWindowControls) {
    SCOPED_TRACE(control.name);
    const QString name = QString::fromLatin1(control.name);
    QWidget* widget = nullptr;
    if (control.kind == Kind::Label) {
      auto* label = window.findChild<QLabel*>(name);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), control.text);
      // The empty frame labels have nothing to wrap, so they are left out of this check.
      if (!control.text.isEmpty()) {
        EXPECT_TRUE(label->wordWrap());
      }
      // The mask drops the vertical part of the alignment, which the table does not state.
      EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, control.alignment);
      widget = label;
    } else {
      auto* button = window.findChild<QPushButton*>(name);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->text(), control.text);
      widget = button;
    }
    // Position and size are compared together, relative to the window.
    EXPECT_EQ(widget->geometry(),
              PixelRect(control.left, control.top, control.width, control.height));
  }
}

// Checks colour, size and stacking order, since a frame lying above its button would hide it and
// take its clicks.
TEST_F(MainWindowTest, BottomButtonsStandInPureBlueFrames) {
  FlowWindow& window = OpenedWindow(WindowId::Main);
  const struct {
    const char* frame;
    const char* button;
  } pairs[] = {{"Label13", "Command1"}, {"Label14", "Command2"}};
  for (const auto& [frameName, buttonName] : pairs) {
    SCOPED_TRACE(frameName);
    auto* frame = window.findChild<QLabel*>(QString::fromLatin1(frameName));
    QPushButton& button = Button(WindowId::Main, buttonName);
    ASSERT_NE(frame, nullptr);
    // Without this flag the label would not fill itself with the palette colour tested next, and
    // the frame could not be seen.
    EXPECT_TRUE(frame->autoFillBackground());
    EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(0, 0, 255));
    // In the table Command1 starts at 840 and 5520, its frame at 720 and 5400, 120 less each way;
    // the frame is 240 wider and higher, 1932 by 612 against 1692 by 372.
    const int margin = TwipsToPixels(120);
    EXPECT_EQ(frame->geometry(), button.geometry().adjusted(-margin, -margin, margin, margin));
    // The button lies on top of its frame; the frame shows around it.
    EXPECT_EQ(window.childAt(button.geometry().center()), &button);
    // One pixel in from the corner is still within the margin, so the button does not reach this
    // point.
    EXPECT_EQ(window.childAt(frame->geometry().topLeft() + QPoint(1, 1)), frame);
  }
}

// The windows opened are not closed between the cases, so the later buttons are pressed with the
// earlier windows still open.
TEST_F(MainWindowTest, ButtonsOpenTheirWindowsAndTheMainWindowStays) {
  const struct {
    const char* button;
    WindowId opens;
  } cases[] = {{"Command1", WindowId::Options},
               {"Command3", WindowId::GlobeInfo},
               {"Command4", WindowId::MifInfo},
               {"Command5", WindowId::Agreement},
               {"Command6", WindowId::Contact}};
  for (const auto& [button, opens] : cases) {
    SCOPED_TRACE(button);
    Press(WindowId::Main, button);
    EXPECT_NE(flow_->FindOpenWindow(opens), nullptr);
    EXPECT_NE(flow_->FindOpenWindow(WindowId::Main), nullptr);
  }
  EXPECT_EQ(exitCalls_, 0);
}

// Three other windows are open when the button is pressed, and the exit must be called exactly
// once, not once for each window.
TEST_F(MainWindowTest, ExitProgramEndsTheProgramAlsoWithOtherWindowsOpen) {
  for (WindowId id : {WindowId::GlobeInfo, WindowId::Contact, WindowId::Options}) {
    flow_->OpenWindow(id);
  }
  Press(WindowId::Main, "Command2");
  EXPECT_EQ(exitCalls_, 1);
}

}  // namespace
}  // namespace globetile::testing
