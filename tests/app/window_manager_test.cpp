// What the windows ask of a real window manager and get from it: run by
// scripts/window_manager_tests.sh on an X server with openbox, skipped on
// any other platform.
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "window_fixture.h"

namespace globetile::testing {
namespace {

// The Motif hints' fields (functions and decorations) that stand for the
// frame's buttons and window menu.
constexpr unsigned kFunctionsAll = 0x1;
constexpr unsigned kFunctionMinimize = 0x8;
constexpr unsigned kFunctionMaximize = 0x10;
constexpr unsigned kFunctionClose = 0x20;
constexpr unsigned kDecorationsAll = 0x1;
constexpr unsigned kDecorationMenu = 0x10;
constexpr unsigned kDecorationMinimize = 0x20;
constexpr unsigned kDecorationMaximize = 0x40;

struct MotifHints {
  unsigned flags = 0;
  unsigned functions = 0;
  unsigned decorations = 0;
};

// The window's _MOTIF_WM_HINTS as the X server holds them, read by xprop
// ("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x2a, 0x0, 0x0").
std::optional<MotifHints> MotifHintsOf(const QWidget& window) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                        QStringLiteral("_MOTIF_WM_HINTS")});
  if (!xprop.waitForFinished() || xprop.exitCode() != 0) return std::nullopt;
  const QString text = QString::fromLocal8Bit(xprop.readAllStandardOutput());
  const qsizetype equals = text.indexOf('=');
  if (equals < 0) return std::nullopt;
  const QStringList fields = text.mid(equals + 1).split(',');
  if (fields.size() < 3) return std::nullopt;
  const auto field = [&](int index) { return fields.at(index).trimmed().toUInt(nullptr, 16); };
  return MotifHints{field(0), field(1), field(2)};
}

bool UnderTheWindowManager() {
  return QGuiApplication::platformName() == "xcb" &&
         !qEnvironmentVariableIsEmpty("GLOBETILE_WINDOW_MANAGER");
}

class WindowManagerTest : public WindowTest {
 protected:
  void SetUp() override {
    if (!UnderTheWindowManager()) {
      GTEST_SKIP() << "needs an X server with a window manager: scripts/window_manager_tests.sh";
    }
  }

  // Opened, shown and framed by the window manager.
  FlowWindow& FramedWindow(WindowId id) const {
    FlowWindow& window = OpenedWindow(id);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }))
        << "no frame";
    return window;
  }
};

// File selection asks for a caption and a sizable border without buttons or
// window menu; Destination for the whole frame. Openbox draws its buttons
// whatever is asked, so what is tested is the asking.
TEST_F(WindowManagerTest, ChainWindowsAskForTheFrameButtonsOfTheirLayout) {
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) GTEST_SKIP() << "asked alike at every scale";
  const struct {
    WindowId id;
    bool offered;
  } cases[] = {{WindowId::SourceFile, false}, {WindowId::Destination, true}};
  for (const auto& c : cases) {
    const std::optional<MotifHints> hints = MotifHintsOf(FramedWindow(c.id));
    ASSERT_TRUE(hints.has_value());
    SCOPED_TRACE(::testing::Message() << std::hex << "functions 0x" << hints->functions
                                      << ", decorations 0x" << hints->decorations);
    const auto offers = [&](unsigned field, unsigned all, unsigned bit) {
      return (field & all) != 0 ? (field & bit) == 0 : (field & bit) != 0;
    };
    EXPECT_EQ(offers(hints->functions, kFunctionsAll, kFunctionClose), c.offered);
    EXPECT_EQ(offers(hints->functions, kFunctionsAll, kFunctionMinimize), c.offered);
    EXPECT_EQ(offers(hints->functions, kFunctionsAll, kFunctionMaximize), c.offered);
    EXPECT_EQ(offers(hints->decorations, kDecorationsAll, kDecorationMenu), c.offered);
    EXPECT_EQ(offers(hints->decorations, kDecorationsAll, kDecorationMinimize), c.offered);
    EXPECT_EQ(offers(hints->decorations, kDecorationsAll, kDecorationMaximize), c.offered);
    flow_->DiscardWindow(c.id);
  }
}

// Each window of the chain and its frame lie on the screen, and every button
// can be scrolled into view, at the scale the script runs it with (×2 on its
// 1024 x 768 screen leaves 512 x 384).
TEST_F(WindowManagerTest, EveryWindowAndItsFrameLieOnTheScreenWithEveryButtonReachable) {
  for (const WindowId id : {WindowId::Main, WindowId::Options, WindowId::SourceFile,
                            WindowId::Destination, WindowId::Report}) {
    FlowWindow& window = FramedWindow(id);
    SCOPED_TRACE(window.windowTitle().toStdString());
    const QRect available = window.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << "frame " << window.frameGeometry().x() << ", " << window.frameGeometry().y() << ", "
        << window.frameGeometry().width() << " x " << window.frameGeometry().height();
    auto* scroller = window.findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    for (QPushButton* button : window.Client().findChildren<QPushButton*>()) {
      if (button->isHidden()) continue;
      scroller->ensureWidgetVisible(button, 0, 0);
      const QRect onViewport(button->mapTo(scroller->viewport(), QPoint()), button->size());
      EXPECT_TRUE(scroller->viewport()->rect().contains(onViewport))
          << button->objectName().toStdString();
    }
    if (id != WindowId::Main) flow_->DiscardWindow(id);
  }
}

}  // namespace
}  // namespace globetile::testing
