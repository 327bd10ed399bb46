// Every EXIT PROGRAM, and the main window's frame close, end the program.
#include <QApplication>

#include "window_fixture.h"

namespace globetile::testing {
namespace {

class ProgramExitTest : public WindowTest {
 protected:
  ProgramExitTest() { flow_->OpenWindow(WindowId::Main); }
};

// Here an exit only adds one to exitCalls_ and the process lives on, so one test can press the
// exit buttons of four windows in turn and expect 1, 2, 3 and 4.
TEST_F(ProgramExitTest, EveryExitButtonEndsTheProgramAtOnce) {
  const QString tiles = MakeFolder("tiles");
  WriteFlatTile(tiles, "E120N45.MAX", 1);
  Click(WindowId::Main, "Command1");
  Click(WindowId::Options, "Command2");
  EXPECT_EQ(exitCalls_, 1);
  Click(WindowId::Options, "Command1");
  Click(WindowId::SourceFile, "dlgbutton(1)");
  EXPECT_EQ(exitCalls_, 2);
  ConfirmTile(tiles, QStringLiteral("E120N45.MAX"));
  Click(WindowId::Destination, "dlgbutton(0)");
  // The conversion has to run first, since the report hides its exit button until then.
  Click(WindowId::Report, "Command4");
  Click(WindowId::Report, "Command3");
  EXPECT_EQ(exitCalls_, 3);
  Click(WindowId::Main, "Command2");
  EXPECT_EQ(exitCalls_, 4);
}

TEST_F(ProgramExitTest, ClosingTheMainWindowFromItsFrameEndsTheProgram) {
  OpenWindow(WindowId::Main).close();
  EXPECT_EQ(exitCalls_, 1);
}

TEST(ProgramEnd, EndsTheProcessWithStatusZero) {
  // EXPECT_EXIT runs the call in a child process, so the real end of the process does not take the
  // test program with it.
  EXPECT_EXIT(EndProcess(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace globetile::testing
