// The faces and sizes the texts of every window are set in, and texts that fit
// their controls in them.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "window_fixture.h"
#include "window_kit/laid_out_label.h"

namespace globetile::testing {
namespace {

// The fit test walks this list, so a window missing from it goes unmeasured without any test
// failing.
const WindowId kAllWindows[] = {
    WindowId::Main,        WindowId::Options,   WindowId::SourceFile,
    WindowId::Destination, WindowId::Report,    WindowId::GlobeInfo,
    WindowId::MifInfo,     WindowId::Agreement, WindowId::Contact,
};

// Zero is a marker and not a size: the font test replaces it with the application font's point
// size. It is only ever compared with itself or with sizes written in the table, so the exact
// comparison of doubles is sound.
constexpr double kStandardSize = 0;  // the toolkit's standard size

// One control and the font it must have. Rows that give no bold or italic expect neither; File
// selection's Text1, with true twice, expects both.
struct ControlFont {
  WindowId window;
  const char* control;
  const char* face;
  double points;
  bool bold = false;
  bool italic = false;
};

// Compared with the family name the font system reports, so the spelling has to match the
// installed family exactly.
const char* const kSans = "Liberation Sans";
const char* const kSerif = "Liberation Serif";

// Every text that fits its control at the size the layout gives it. The
// maker's button and web address are left out: the maker's details are set
// when building, and a longer one may need a smaller size.
const ControlFont kControlFonts[] = {
    {WindowId::Main, "Label11", kSans, 13.8},
    {WindowId::Main, "Label5", kSans, 9.6},
    {WindowId::Main, "Command3", kSans, 9.6},
    {WindowId::Main, "Label1", kSans, 9.6},
    {WindowId::Main, "Command4", kSans, 9.6},
    {WindowId::Main, "Label6", kSans, 9.6},
    {WindowId::Main, "Command5", kSans, kStandardSize},
    {WindowId::Main, "Command2", kSans, kStandardSize},
    {WindowId::Options, "Text1", kSans, 18},
    {WindowId::Options, "Text3", kSans, 12},
    {WindowId::Options, "srtp", kSans, kStandardSize},
    {WindowId::SourceFile, "Text1", kSans, 9.6, true, true},
    {WindowId::SourceFile, "Text2", kSans, 12, true},
    {WindowId::SourceFile, "Text3", kSans, 9.6, true},
    {WindowId::SourceFile, "route", kSerif, 9.6, true},
    {WindowId::SourceFile, "Label1", kSans, 9.6, true},
    {WindowId::SourceFile, "fichin", kSans, kStandardSize},
    {WindowId::SourceFile, "dlgbutton(0)", kSans, kStandardSize},
    {WindowId::Destination, "Text1", kSans, 9.6, true},
    {WindowId::Destination, "Label1", kSans, 9.6, true},
    {WindowId::Destination, "route", kSans, 9.6, true},
    {WindowId::Report, "Label1", kSans, 12},
    {WindowId::Report, "Command1", kSans, kStandardSize},
    {WindowId::GlobeInfo, "Label6", kSans, kStandardSize},
    {WindowId::GlobeInfo, "Label7", kSans, kStandardSize},
    {WindowId::GlobeInfo, "Label2", kSans, kStandardSize},
    {WindowId::GlobeInfo, "Label4", kSans, kStandardSize},
    {WindowId::GlobeInfo, "Label8", kSans, kStandardSize},
    {WindowId::MifInfo, "Label4", kSans, kStandardSize},
    {WindowId::MifInfo, "Label3", kSans, kStandardSize},
    {WindowId::Agreement, "Label1", kSans, 9.6},
    {WindowId::Agreement, "Label3", kSans, 9.6},
    {WindowId::Contact, "Text1", kSans, 12},
    {WindowId::Contact, "Text5", kSans, 9.6},
    {WindowId::Contact, "Text8", kSans, 12},
    {WindowId::Contact, "Text2", kSans, kStandardSize},
};

class WindowFontsTest : public WindowTest {
 protected:
  // A skip in SetUp keeps the test body from running. Without these fonts the system would
  // substitute others, and both the faces and the measured widths would be those of the
  // substitutes.
  void SetUp() override {
    const QStringList families = QFontDatabase::families();
    if (!families.contains(kSans) || !families.contains(kSerif)) {
      GTEST_SKIP() << "the Liberation fonts (Debian's fonts-liberation2) are not installed";
    }
  }
};

TEST_F(WindowFontsTest, TextsAreSetInTheFreeFacesAtTheLayoutsSizes) {
  for (const ControlFont& expected : kControlFonts) {
    SCOPED_TRACE(expected.control);
    const auto* control =
        OpenedWindow(expected.window).findChild<QWidget*>(QString::fromLatin1(expected.control));
    ASSERT_NE(control, nullptr);
    // QFontInfo describes the font actually matched, while control->font() only repeats the
    // request. Face, bold and italic are therefore read from here, so a substituted face is
    // noticed; the point size below is checked on the request.
    const QFontInfo used(control->font());
    EXPECT_EQ(used.family(), expected.face);
    const double points =
        expected.points == kStandardSize ? QApplication::font().pointSizeF() : expected.points;
    EXPECT_DOUBLE_EQ(control->font().pointSizeF(), points);
    EXPECT_EQ(used.bold(), expected.bold);
    EXPECT_EQ(used.italic(), expected.italic);
  }
}

// Each kind of control measured as the style lays out its text.
QString Overflow(const QLabel& label) {
  // heightForWidth gives the height the text needs once wrapped to the label's present width. Text
  // needing 40 pixels in a label 36 high overflows, and an exact fit passes. As in the other
  // overloads, an empty result means that the text fits.
  if (label.text().isEmpty() || label.heightForWidth(label.width()) <= label.height()) return {};
  return QStringLiteral("wrapped text taller than the label");
}

QString Overflow(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  // The style subtracts its frame and padding, so the caption is measured against the space left
  // for it and not against the full width. A button 100 wide with 6 taken on each side has room
  // for 88.
  const QRect room =
      button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  if (button.fontMetrics().horizontalAdvance(button.text()) <= room.width()) return {};
  return QStringLiteral("caption wider than the button");
}

QString Overflow(const QRadioButton& option) {
  // Measured against the parent box and not the option's own width: at x = 10 with a size hint of
  // 120, the box must be at least 130 wide.
  if (option.x() + option.sizeHint().width() <= option.parentWidget()->width()) return {};
  return QStringLiteral("caption runs past the box");
}

QString Overflow(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  // The line edit keeps two pixels between its contents' edge and its text.
  const QRect room = edit.style()
                         ->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                         .marginsRemoved(edit.textMargins())
                         .adjusted(2, 0, -2, 0);
  const QFontMetrics metrics = edit.fontMetrics();
  if (metrics.horizontalAdvance(edit.text()) <= room.width() && metrics.height() <= room.height()) {
    return {};
  }
  return QStringLiteral("text larger than the box");
}

QString Overflow(const QTextEdit& box) {
  // The size of the whole laid-out document, its margin included. If it is no larger than the
  // viewport, all the text can be seen without scrolling.
  const QSizeF needed = box.document()->size();
  if (needed.width() <= box.viewport()->width() && needed.height() <= box.viewport()->height()) {
    return {};
  }
  return QStringLiteral("text larger than the box");
}

// The control type picks the Overflow overload, so a new kind of control needs an overload of its
// own before it can be passed here. findChildren searches nested children too and also returns
// objects of derived classes. Each misfit is reported with its window and control, and the loop
// goes on to the next.
template <typename Control>
void ExpectEveryTextFits(const QWidget& window) {
  for (const Control* control : window.findChildren<Control*>()) {
    EXPECT_EQ(Overflow(*control), QString())
        << window.windowTitle().toStdString() << ", " << control->objectName().toStdString();
  }
}

// The lines of a label or text box as it draws them, without the spaces that
// end them.
QStringList DrawnLines(const QWidget& control) {
  QStringList lines;
  if (const auto* label = qobject_cast<const LaidOutLabel*>(&control)) return label->Lines();
  const auto* box = qobject_cast<const QTextEdit*>(&control);
  // Any other widget yields one line of explanation, which matches no expected list, so a wrong
  // control name in the table fails with a readable reason instead of an empty result.
  if (!box) return {"(neither a laid-out label nor a text box)"};
  // Each block is a paragraph, which its layout may break into several drawn lines, so the inner
  // loop collects lines and not paragraphs.
  for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
    const QTextLayout& layout = *block.layout();
    for (int index = 0; index < layout.lineCount(); ++index) {
      const QTextLine line = layout.lineAt(index);
      // textStart counts from the beginning of the block, which is why the line is cut from the
      // block's text and not from the whole document. trimmed() removes spaces at both ends, so
      // expected lines for text boxes must have none at either, while runs of spaces inside a line
      // are kept.
      lines << block.text().mid(line.textStart(), line.textLength()).trimmed();
    }
  }
  return lines;
}

// The exact lines one control must draw, from top to bottom. For Destination's Text1 that is four
// lines, with "discrete;" alone on the third.
struct LaidOutLines {
  WindowId window;
  const char* control;
  QStringList lines;
};

// Where a run of spaces, or a line full to its end, puts the next words on a
// new line in the layouts, whatever the width of today's faces.
const LaidOutLines kLaidOutLines[] = {
    {WindowId::GlobeInfo,
     "Label2",
     {"1/120 (30 arc seconds) for latitudes between -50 and +50",
      "1/60 (1 arc minute) between -50 and -70 or between 50 and 70",
      "1/40 (1.5 arc minutes) between -70 and -75 or between 70 and 75",
      "1/30 (2 arc minutes) between -75 and -80 or between 75 and 80",
      "1/20 (3 arc minutes) beyond -80 or beyond 80"}},
    {WindowId::GlobeInfo,
     "Label4",
     {"X = E and nnn = 000 to 179  or  X  = W and  nnn = 001 to 180  for  longitude",
      "Y = N and mm = 00 to 89      or  Y = S and mm = 01 to 90  for  latitude",
      "AAA = AVG, MIN, MAX or SW according to data type"}},
    {WindowId::GlobeInfo,
     "Label8",
     {"National Geophysical Data Center", "Boulder, Colorado", "ncei.info@noaa.gov"}},
    {WindowId::MifInfo,
     "Label4",
     {"The new files .MIF & .MID are named as the original one plus the extra letter",
      "A for average , L for minimum, H for maximum or D for discrete",
      "e.g. E120N45.MAX  >>>  E120N45H.MIF and E120N45H.MID .",
      "They can be imported in any version of MapInfo starting with version 3.0"}},
    {WindowId::Destination,
     "Text1",
     {"The new files .MIF & .MID are named as the original one plus",
      "an A for average , L for minimum, H for maximum or D for", "discrete;",
      "e.g. e120n45.max  >>>  e120n45h.mif and e120n45h.mid"}},
    {WindowId::SourceFile,
     "Text3",
     {"X = E or W    nnn = 000 to 180     Y = N or S  mm = 00 to 90",
      "AAA = AVG, MIN or MAX  and starting with v.0.5  = SW"}},
};

TEST_F(WindowFontsTest, RunsOfSpacesBreakTheLinesWhereTheLayoutsPutThem) {
  for (const LaidOutLines& expected : kLaidOutLines) {
    SCOPED_TRACE(expected.control);
    FlowWindow& window = OpenedWindow(expected.window);
    // Line breaks depend on the control's width, so the lines are read only after the window is
    // really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto* control = window.findChild<QWidget*>(QString::fromLatin1(expected.control));
    ASSERT_NE(control, nullptr);
    // Compares the whole list, so a break that moves by one word fails, and so does an extra or
    // missing line.
    EXPECT_EQ(DrawnLines(*control), expected.lines);
  }
}

TEST_F(WindowFontsTest, EveryTextFitsItsControlInEveryWindow) {
  for (const WindowId id : kAllWindows) {
    // Covers every text of the five control kinds below, including those left out of
    // kControlFonts: only the fit counts here, so a text set in a smaller size passes.
    const FlowWindow& window = OpenedWindow(id);
    ExpectEveryTextFits<QLabel>(window);
    ExpectEveryTextFits<QPushButton>(window);
    ExpectEveryTextFits<QRadioButton>(window);
    ExpectEveryTextFits<QLineEdit>(window);
    ExpectEveryTextFits<QTextEdit>(window);
  }
}

}  // namespace
}  // namespace globetile::testing
