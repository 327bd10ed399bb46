/*
 * Checks the four information windows that open from buttons of the main window. One table gives
 * each window's button, caption and place, and the tests on opening, placing and closing run
 * through it, so a window added there is covered by all of them. Further tests compare the fixed
 * texts of single windows by control name. The windows are only to be read, so the tests also make
 * sure that using them leaves the conversion settings alone and does not end the program.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/maker_details.h"
#include "window_fixture.h"
#include "window_kit/twips_layout.h"

namespace globetile::testing {
namespace {

// What the tests must know of a window to open it, recognise it and check its place.
struct InfoWindow {
  WindowId id;
  const char* openedBy;  // button of the main window
  QString caption;
  // The rectangle only carries the four twips values; they become pixels in PixelRect when a test
  // compares them.
  QRect outer;  // twips: left, top, width, height
};

// The captions must differ from one another, because VisibleWindowsTitled tells the windows apart
// by caption alone.
const InfoWindow kInfoWindows[] = {
    {WindowId::GlobeInfo,
     "Command3",
     "Global Land One-km Base Elevation",
     {3168, 2172, 6444, 5808}},
    {WindowId::MifInfo, "Command4", ".MID /.MIF files for MapInfo 3+", {3180, 2220, 6384, 5844}},
    {WindowId::Agreement, "Command5", "standard agreement", {3180, 2148, 6420, 6216}},
    {WindowId::Contact, "Command6", maker::kName, {3168, 1812, 6420, 6216}},
};

// Asks Qt, not the flow, so a second window that the flow had lost track of would be counted too.
// Hidden top-level widgets are left out.
int VisibleWindowsTitled(const QString& caption) {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowTitle() == caption) ++count;
  }
  return count;
}

// Gives each field a value that is neither zero nor empty, so that a window which cleared one of
// them would be noticed.
void Fill(ConversionSettings& settings) {
  settings.fuseEqualCells = 1;
  settings.aboveSeaLevelOnly = 1;
  settings.sourceDirectory = "/data/globe/avg";
  settings.tileFileName = "E120N45.AVG";
  settings.dataKind = "AVG";
  settings.tileLatitude = 45;
  settings.tileLongitude = 120;
  settings.destinationDirectory = "/data/out/";
}

// Compares field by field, so a failure names the setting that changed. A field added to the
// settings needs a line here and a value in Fill, or its changes go unseen.
void ExpectSame(const ConversionSettings& actual, const ConversionSettings& expected) {
  EXPECT_EQ(actual.fuseEqualCells, expected.fuseEqualCells);
  EXPECT_EQ(actual.aboveSeaLevelOnly, expected.aboveSeaLevelOnly);
  EXPECT_EQ(actual.sourceDirectory, expected.sourceDirectory);
  EXPECT_EQ(actual.tileFileName, expected.tileFileName);
  EXPECT_EQ(actual.dataKind, expected.dataKind);
  EXPECT_EQ(actual.tileLatitude, expected.tileLatitude);
  EXPECT_EQ(actual.tileLongitude, expected.tileLongitude);
  EXPECT_EQ(actual.destinationDirectory, expected.destinationDirectory);
}

using InfoWindowsTest = ProgramTest;

// The second press must find the same window object, and just one visible window may bear the
// caption; the pointer alone would not reveal a stray second window.
TEST_F(InfoWindowsTest, EachButtonOpensItsWindowOnceAndRaisesItAfterwards) {
  for (const InfoWindow& info : kInfoWindows) {
    SCOPED_TRACE(info.caption.toStdString());
    Press(WindowId::Main, info.openedBy);
    FlowWindow* first = flow_->FindOpenWindow(info.id);
    // The next line uses the pointer, so a window that did not open has to end the test here.
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());

    Press(WindowId::Main, info.openedBy);
    EXPECT_EQ(flow_->FindOpenWindow(info.id), first);
    EXPECT_EQ(VisibleWindowsTitled(info.caption), 1);
  }
}

TEST_F(InfoWindowsTest, CaptionsSizesAndPositionsFollowTheLayout) {
  for (const InfoWindow& info : kInfoWindows) {
    SCOPED_TRACE(info.caption.toStdString());
    FlowWindow& window = OpenedWindow(info.id);
    EXPECT_EQ(window.windowTitle(), info.caption);
    EXPECT_TRUE(PlacedAsLaidOut(window, PixelRect(info.outer.x(), info.outer.y(),
                                                  info.outer.width(), info.outer.height())));
  }
}

// Closes each window in turn while the other three are open.
TEST_F(InfoWindowsTest, ContinueClosesOnlyItsOwnWindow) {
  for (const InfoWindow& closing : kInfoWindows) {
    SCOPED_TRACE(closing.caption.toStdString());
    // Opens again the window that the previous round closed, so every round starts with all four.
    for (const InfoWindow& info : kInfoWindows) flow_->OpenWindow(info.id);
    Press(closing.id, "Command1");
    for (const InfoWindow& info : kInfoWindows) {
      // One comparison covers both directions: the window must be gone if it is the one being
      // closed, and still be there if it is not.
      EXPECT_EQ(flow_->FindOpenWindow(info.id) == nullptr, info.id == closing.id);
    }
    EXPECT_NE(flow_->FindOpenWindow(WindowId::Main), nullptr);
  }
}

// Opens all four windows before closing the first, so the settings are also tried with several
// windows open at once.
TEST_F(InfoWindowsTest, OpeningAndClosingChangesNoSetting) {
  Fill(settings_);
  // Filled separately with the same values, so it stays as the reference whatever the windows do
  // to settings_.
  ConversionSettings before;
  Fill(before);
  for (const InfoWindow& info : kInfoWindows) Press(WindowId::Main, info.openedBy);
  for (const InfoWindow& info : kInfoWindows) Press(info.id, "Command1");
  ExpectSame(settings_, before);
  EXPECT_EQ(exitCalls_, 0);
}

// The altered label marks the old window. Finding the original text again proves a new one was
// built, which comparing addresses would not, as a new object can be given an old address.
TEST_F(InfoWindowsTest, ReopenedWindowIsCreatedAfresh) {
  FlowWindow* first = &OpenedWindow(WindowId::GlobeInfo);
  first->findChild<QLabel*>("Label1")->setText("changed");
  Press(WindowId::GlobeInfo, "Command1");
  FlowWindow& second = OpenedWindow(WindowId::GlobeInfo);
  EXPECT_EQ(second.findChild<QLabel*>("Label1")->text(), "The Globe CD-ROM are available from the");
}

// Runs of spaces belong to the texts: they push what follows onto a new line.
TEST_F(InfoWindowsTest, TextsKeepTheirRunsOfSpaces) {
  // The texts are compared character by character, spelling and spacing included. The long run is
  // written as QString(44, ' ') so that its length can be read and is not changed by accident.
  const struct {
    WindowId window;
    const char* label;
    QString text;
  } cases[] = {
      {WindowId::GlobeInfo, "Label8",
       "National Geophysical Data Center Boulder, Colorado  ncei.info@noaa.gov"},
      {WindowId::GlobeInfo, "Label7",
       "Average, minimum and maximum altitudes apply to the cell area, whereas discrete values are "
       "attached to the cell corners." +
           QString(44, ' ') +
           "Grid cells are 1/120 of a degree (30 arc seconds) in latitude and of varying width in "
           "longitude. "},
      {WindowId::GlobeInfo, "Label4",
       "X = E and nnn = 000 to 179  or  X  = W and  nnn = 001 to 180  for  longitude    Y = N and "
       "mm = 00 to 89      or  Y = S and mm = 01 to 90  for  latitude         AAA = AVG, MIN, MAX "
       "or SW according to data type"},
      {WindowId::MifInfo, "Label6", "For discrete elevations, the objects are points (symbols)"},
      {WindowId::MifInfo, "Label3",
       "These objects receive as default values \"no border\" and a \"colour\" defined by an a "
       "priori 5-colour recursive scheme (200 meters width * 5). This way allows for a quick "
       "visualization of the map and does not prevent any further thematic mapping."},
  };
  // The same window comes up in several cases; asking for it again while it is open does no harm.
  for (const auto& [window, name, text] : cases) {
    SCOPED_TRACE(name);
    auto* label = OpenedWindow(window).findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), text);
  }
}

// Compares only how each paragraph begins. Left edge and width are fixed, while the vertical
// places are checked only by their order, so the heights may vary.
TEST_F(InfoWindowsTest, LicenceParagraphsNameTheMaker) {
  FlowWindow& window = OpenedWindow(WindowId::Agreement);
  const QString maker = QString::fromUtf8(maker::kName);
  const struct {
    const char* label;
    QString opening;
  } paragraphs[] = {
      {"Label1",
       "Copyright (c) 2026 " + maker + "\n\nPermission is hereby granted, free of charge"},
      {"Label2", "The above copyright notice and this permission notice shall be included"},
      {"Label3", "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND"},
  };
  int previousBottom = 0;
  for (const auto& [name, opening] : paragraphs) {
    SCOPED_TRACE(name);
    auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().startsWith(opening));
    EXPECT_EQ(label->x(), TwipsToPixels(480));
    EXPECT_EQ(label->width(), TwipsToPixels(5532));
    // bottom() is the last pixel row inside the label, so "greater" forbids overlap but lets
    // labels touch: one at y 20 with height 30 ends at 49, and the next may start at 50.
    EXPECT_GT(label->y(), previousBottom);
    previousBottom = label->geometry().bottom();
  }
  // After the loop this is the end of the last paragraph, which must not run into the button.
  EXPECT_LT(previousBottom, Button(WindowId::Agreement, "Command1").y());
}

// The boxes are of two widget classes, so both are tried. A missing box gives a text that names
// it, which makes the comparison fail with a readable message and no null pointer is used.
QString BoxText(const QWidget& window, const char* name) {
  const QString objectName = QString::fromLatin1(name);
  if (auto* line = window.findChild<QLineEdit*>(objectName)) return line->text();
  if (auto* box = window.findChild<QPlainTextEdit*>(objectName)) return box->toPlainText();
  return "(no text box " + objectName + ")";
}

// Goes through the headings and the maker's details alike; each box must hold its exact text and
// refuse typing.
TEST_F(InfoWindowsTest, ContactDetailsAreTheMakersAndReadOnly) {
  FlowWindow& window = OpenedWindow(WindowId::Contact);
  const struct {
    const char* box;
    QString text;
  } boxes[] = {
      {"Text1", "HOW TO GET IN TOUCH WE US"},
      {"Text2", "snail mail"},
      {"Text3", maker::kPostalAddress},
      {"Text4", "e-mail"},
      {"Text5", maker::kEmail},
      {"Text6", "telephone"},
      {"Text9", maker::kTelephone},
      {"Text7", "Fax"},
      {"Text10", maker::kFax},
      {"Text8", "and our WEB site at"},
      {"Text11", maker::kWeb},
  };
  for (const auto& [name, text] : boxes) {
    SCOPED_TRACE(name);
    EXPECT_EQ(BoxText(window, name), text);
    auto* line = window.findChild<QLineEdit*>(QString::fromLatin1(name));
    auto* box = window.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
    // Reads as: the line's state if there is a line, else whether a box exists and is read-only.
    // With neither, the result is false and the test fails.
    EXPECT_TRUE(line ? line->isReadOnly() : box && box->isReadOnly());
  }
}

}  // namespace
}  // namespace globetile::testing
