// Enter, Esc, Space and the keyboard focus in every window, as on the
// platform the windows were drawn for: Enter presses the focused button, or
// the default button where a window has one, Esc the cancel button, and a
// hidden button never holds the focus.
#include <QImage>
#include <QTest>

#include "window_fixture.h"

namespace globetile::testing {
namespace {

enum class Outcome { Closes, Opens, Exits, Stays };

struct KeyCase {
  WindowId window;
  const char* focused;  // the button that has the focus
  Outcome outcome;
  WindowId opened = WindowId::Main;  // for Outcome::Opens
};

void PrintTo(const KeyCase& press, std::ostream* out) {
  *out << "window " << static_cast<int>(press.window) << ", " << press.focused;
}

class WindowKeysTest : public ProgramTest {
 protected:
  void Focus(WindowId id, const char* name) const {
    flow_->OpenWindow(id);
    ControlOf<QWidget>(id, name).setFocus();
  }

  bool IsOpen(WindowId id) const { return flow_->FindOpenWindow(id) != nullptr; }

  void ExpectOutcome(const KeyCase& expected) const {
    switch (expected.outcome) {
      case Outcome::Closes:
        EXPECT_FALSE(IsOpen(expected.window));
        break;
      case Outcome::Opens:
        EXPECT_TRUE(IsOpen(expected.opened));
        break;
      case Outcome::Exits:
        EXPECT_EQ(exitCalls_, 1);
        break;
      case Outcome::Stays:
        EXPECT_TRUE(IsOpen(expected.window));
        break;
    }
    if (expected.outcome != Outcome::Exits) {
      EXPECT_EQ(exitCalls_, 0);
    }
    EXPECT_TRUE(IsOpen(WindowId::Main));
  }
};

struct EnterCase {
  KeyCase press;
  Qt::Key key;
};

void PrintTo(const EnterCase& enter, std::ostream* out) {
  PrintTo(enter.press, out);
  *out << (enter.key == Qt::Key_Enter ? ", keypad Enter" : ", Return");
}

class EnterTest : public WindowKeysTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTest, EnterPressesTheFocusedButton) {
  const KeyCase& press = GetParam().press;
  Focus(press.window, press.focused);
  PressKey(press.window, GetParam().key);
  ExpectOutcome(press);
}

// Both Enter keys, on buttons of every kind of window: the main window, an
// information window, the chain windows, and in File selection the button
// that is not the default one.
const KeyCase kEnterCases[] = {
    {WindowId::Main, "Command3", Outcome::Opens, WindowId::GlobeInfo},
    {WindowId::Main, "Command1", Outcome::Opens, WindowId::Options},
    {WindowId::GlobeInfo, "Command1", Outcome::Closes},
    {WindowId::Contact, "Command1", Outcome::Closes},
    {WindowId::Options, "Command1", Outcome::Opens, WindowId::SourceFile},
    {WindowId::Options, "Command2", Outcome::Exits},
    {WindowId::SourceFile, "dlgbutton(1)", Outcome::Exits},
    {WindowId::Destination, "dlgbutton(0)", Outcome::Opens, WindowId::Report},
    {WindowId::Destination, "dlgbutton(1)", Outcome::Opens, WindowId::Options},
    {WindowId::Report, "Command5", Outcome::Closes},
};

std::vector<EnterCase> EnterCases() {
  std::vector<EnterCase> cases;
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    for (const KeyCase& press : kEnterCases) cases.push_back({press, key});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, EnterTest, ::testing::ValuesIn(EnterCases()));

class EscapeTest : public WindowKeysTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EscapeTest, EscPressesTheCancelButtonWhereTheWindowHasOne) {
  Focus(GetParam().window, GetParam().focused);
  PressKey(GetParam().window, Qt::Key_Escape);
  ExpectOutcome(GetParam());
}

// The information windows close with their one button; Destination and the
// report in its Ready state go back with CANCEL SELECTION. The main window,
// Options and File selection have no button that cancels, only buttons that
// go on or end the program, so Esc leaves them as they are, whatever button
// has the focus.
INSTANTIATE_TEST_SUITE_P(
    EveryWindow, EscapeTest,
    ::testing::Values(KeyCase{WindowId::GlobeInfo, "Command1", Outcome::Closes},
                      KeyCase{WindowId::MifInfo, "Command1", Outcome::Closes},
                      KeyCase{WindowId::Agreement, "Command1", Outcome::Closes},
                      KeyCase{WindowId::Contact, "Text5", Outcome::Closes},
                      KeyCase{WindowId::Destination, "route", Outcome::Opens, WindowId::Options},
                      KeyCase{WindowId::Report, "Command4", Outcome::Closes},
                      KeyCase{WindowId::Main, "Command2", Outcome::Stays},
                      KeyCase{WindowId::Options, "Command2", Outcome::Stays},
                      KeyCase{WindowId::SourceFile, "dlgbutton(1)", Outcome::Stays}));

TEST_F(WindowKeysTest, AfterTheConversionTheFocusIsOnTheFirstButtonShown) {
  const QString tiles = MakeFolder("tiles");
  WriteFlatTile(tiles, "E120N45.MAX", 1);
  WalkToReport(tiles, QStringLiteral("E120N45.MAX"), FolderText());
  // The click gives PROCEED the focus, which it cannot keep once hidden.
  Click(WindowId::Report, "Command4");
  ASSERT_TRUE(ControlOf<QLabel>(WindowId::Report, "Label2").text().startsWith("Processing"));
  const QWidget* focused = OpenWindow(WindowId::Report).focusWidget();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->objectName(), "Command1");

  // CANCEL SELECTION is hidden: Esc does nothing, and Space presses the
  // focused NEW FILE   SAME OPTIONS.
  PressKey(WindowId::Report, Qt::Key_Escape);
  ASSERT_TRUE(IsOpen(WindowId::Report));
  PressKey(WindowId::Report, Qt::Key_Space);
  EXPECT_FALSE(IsOpen(WindowId::Report));
  EXPECT_TRUE(IsOpen(WindowId::SourceFile));
}

// Return and Enter on a highlighted folder open it, as a double-click does,
// in both windows that list folders; File selection's default button does
// not take the key from its list.
TEST_F(WindowKeysTest, EnterInADirectoryListOpensTheHighlightedFolder) {
  const QString tiles = MakeFolder("tiles");
  const struct {
    WindowId window;
    const char* list;
  } lists[] = {{WindowId::SourceFile, "Dirsbox"}, {WindowId::Destination, "Dir1"}};
  for (const auto& where : lists) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      SCOPED_TRACE(::testing::Message()
                   << "window " << static_cast<int>(where.window) << ", key " << key);
      Focus(where.window, where.list);
      auto& list = ControlOf<DirectoryList>(where.window, where.list);
      ASSERT_TRUE(list.SetPath(FolderText()) == std::nullopt);
      const QList<QListWidgetItem*> found = list.findItems("tiles", Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      list.setCurrentItem(found.first());
      PressKey(where.window, key);
      ASSERT_TRUE(IsOpen(where.window));
      EXPECT_EQ(list.Path(), tiles);
      if (where.window == WindowId::SourceFile) {
        EXPECT_EQ(Choice(), tiles);
        EXPECT_FALSE(IsOpen(WindowId::Destination));
      }
    }
  }
}

// Tab and Shift+Tab leave a multi-line text box, editable or read-only, and
// type nothing into it.
TEST_F(WindowKeysTest, TabLeavesAMultiLineTextBox) {
  const struct {
    WindowId window;
    const char* box;
  } boxes[] = {{WindowId::Destination, "Text1"}, {WindowId::Contact, "Text3"}};
  for (const auto& where : boxes) {
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      SCOPED_TRACE(::testing::Message() << where.box << ", key " << key);
      Focus(where.window, where.box);
      const auto& box = ControlOf<QAbstractScrollArea>(where.window, where.box);
      const QString text = box.property("plainText").toString();
      PressKey(where.window, key);
      EXPECT_NE(OpenWindow(where.window).focusWidget(), &box);
      EXPECT_EQ(box.property("plainText").toString(), text);
    }
  }
}

// Each group of option buttons is one stop of Tab: it lands on the checked
// button, both ways, and the arrow keys move among the buttons.
TEST_F(WindowKeysTest, TabIntoAnOptionGroupLandsOnItsCheckedButton) {
  flow_->OpenWindow(WindowId::Options);
  QTest::mouseClick(&ControlOf<QRadioButton>(WindowId::Options, "allfile"), Qt::LeftButton);
  const auto focusedName = [this] {
    const QWidget* focused = OpenWindow(WindowId::Options).focusWidget();
    return focused ? focused->objectName() : QString();
  };
  Focus(WindowId::Options, "Text3");
  PressKey(WindowId::Options, Qt::Key_Tab);
  EXPECT_EQ(focusedName(), "allfile");
  PressKey(WindowId::Options, Qt::Key_Tab);
  EXPECT_EQ(focusedName(), "Text4");
  PressKey(WindowId::Options, Qt::Key_Tab);
  EXPECT_EQ(focusedName(), "unicell");
  PressKey(WindowId::Options, Qt::Key_Backtab);
  PressKey(WindowId::Options, Qt::Key_Backtab);
  EXPECT_EQ(focusedName(), "allfile");

  PressKey(WindowId::Options, Qt::Key_Up);
  EXPECT_EQ(focusedName(), "teronly");
  EXPECT_TRUE(ControlOf<QRadioButton>(WindowId::Options, "teronly").isChecked());
  PressKey(WindowId::Options, Qt::Key_Backtab);
  PressKey(WindowId::Options, Qt::Key_Tab);
  EXPECT_EQ(focusedName(), "teronly");
}

// The outline of the button's frame, half-way along its top edge.
QColor FrameColour(QPushButton& button) {
  return button.grab().toImage().pixelColor(button.width() / 2, 0);
}

TEST_F(WindowKeysTest, DefaultButtonIsDrawnAsOneAndTheFocusedButtonTakesItsPlace) {
  flow_->OpenWindow(WindowId::SourceFile);
  auto& confirm = Button(WindowId::SourceFile, "dlgbutton(0)");
  auto& exit = Button(WindowId::SourceFile, "dlgbutton(1)");
  EXPECT_TRUE(confirm.isDefault());
  EXPECT_FALSE(exit.isDefault());
  EXPECT_NE(FrameColour(confirm), FrameColour(exit));

  // While a button has the focus, Enter presses it and it is drawn so;
  // elsewhere, the default button again.
  Focus(WindowId::SourceFile, "Drivedropdown");
  PressKey(WindowId::SourceFile, Qt::Key_Tab);
  ASSERT_EQ(OpenWindow(WindowId::SourceFile).focusWidget(), &exit);
  EXPECT_TRUE(exit.isDefault());
  EXPECT_FALSE(confirm.isDefault());
  PressKey(WindowId::SourceFile, Qt::Key_Backtab);
  EXPECT_TRUE(confirm.isDefault());
  EXPECT_FALSE(exit.isDefault());
}

}  // namespace
}  // namespace globetile::testing
