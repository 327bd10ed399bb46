// The faces and sizes the texts of every window are set in, and texts that fit
// their controls in them.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include "window_fixture.h"

namespace globetile::testing {
namespace {

const WindowId kAllWindows[] = {
    WindowId::Main,        WindowId::Options,   WindowId::SourceFile,
    WindowId::Destination, WindowId::Report,    WindowId::GlobeInfo,
    WindowId::MifInfo,     WindowId::Agreement, WindowId::Contact,
};

constexpr double kStandardSize = 0;  // the toolkit's standard size

struct ControlFont {
  WindowId window;
  const char* control;
  const char* face;
  double points;
  bool bold = false;
  bool italic = false;
};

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
  if (label.text().isEmpty() || label.heightForWidth(label.width()) <= label.height()) return {};
  return QStringLiteral("wrapped text taller than the label");
}

QString Overflow(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  const QRect room =
      button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  if (button.fontMetrics().horizontalAdvance(button.text()) <= room.width()) return {};
  return QStringLiteral("caption wider than the button");
}

QString Overflow(const QRadioButton& option) {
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
  const QSizeF needed = box.document()->size();
  if (needed.width() <= box.viewport()->width() && needed.height() <= box.viewport()->height()) {
    return {};
  }
  return QStringLiteral("text larger than the box");
}

template <typename Control>
void ExpectEveryTextFits(const QWidget& window) {
  for (const Control* control : window.findChildren<Control*>()) {
    EXPECT_EQ(Overflow(*control), QString())
        << window.windowTitle().toStdString() << ", " << control->objectName().toStdString();
  }
}

TEST_F(WindowFontsTest, EveryTextFitsItsControlInEveryWindow) {
  for (const WindowId id : kAllWindows) {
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
