// The report window: what it draws of its states while the pass holds the
// event loop, and a conversion that meets a file error or a tile of the wrong
// length, after which the program goes on and the user is told.
#include <sys/resource.h>

#include <QCloseEvent>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <vector>

#include "engine/files/file_size_limit.h"
#include "engine/pass/conversion_pass.h"
#include "window_fixture.h"

namespace globetile::testing {
namespace {

// What the window last drew on the screen inside `rect`. A fresh rendering
// would show its controls as they are now; while the pass holds the event
// loop, the user sees only what was drawn.
QImage DrawnOnScreen(const QWidget& window, const QRect& rect) {
  return window.screen()
      ->grabWindow(window.winId(), rect.x(), rect.y(), rect.width(), rect.height())
      .toImage();
}

bool HoldsOnly(const QImage& image, const QColor& colour) {
  if (image.isNull()) return false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != colour) return false;
    }
  }
  return true;
}

class ReportWindowTest : public WindowTest {
 protected:
  ReportWindowTest() : tiles_(MakeFolder("tiles")) {
    flow_->OpenWindow(WindowId::Main);
    messages_->whileShown = [this] { statusWhileShown_ = Status(); };
  }

  bool ButtonShown(const char* name) const {
    return ControlOf<QPushButton>(WindowId::Report, name).isVisible();
  }
  QString Status() const { return ControlOf<QLabel>(WindowId::Report, "Label2").text(); }

  QString tiles_;
  QString statusWhileShown_;
};

TEST_F(ReportWindowTest, OpensReadyWithAnEmptyStatusLine) {
  WriteFlatTile(tiles_, "E120N45.MAX", 1);
  WalkToReport(tiles_, QStringLiteral("E120N45.MAX"), FolderText());
  EXPECT_TRUE(Status().isEmpty());
  EXPECT_TRUE(ButtonShown("Command4"));
  EXPECT_TRUE(ButtonShown("Command5"));
  for (const char* name : {"Command1", "Command2", "Command3"}) EXPECT_FALSE(ButtonShown(name));
}

TEST_F(ReportWindowTest, ButtonsOfEachStateAreDrawnOnlyInIt) {
  WriteFlatTile(tiles_, "E120N45.MAX", 1);
  WalkToReport(tiles_, QStringLiteral("E120N45.MAX"), FolderText());
  FlowWindow& report = OpenWindow(WindowId::Report);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&report));
  const QColor background = report.palette().color(QPalette::Window);
  const QRect readyButtons[] = {Button(WindowId::Report, "Command4").geometry(),
                                Button(WindowId::Report, "Command5").geometry()};
  for (const QRect& rect : readyButtons) {
    EXPECT_FALSE(HoldsOnly(DrawnOnScreen(report, rect), background));
  }

  std::vector<QImage> whileRunning;
  beforeStatus_ = [&](const std::string& status) {
    if (status == kProcessingUnderWay) return;
    for (const QRect& rect : readyButtons) whileRunning.push_back(DrawnOnScreen(report, rect));
  };
  Click(WindowId::Report, "Command4");

  ASSERT_EQ(whileRunning.size(), 2U);
  for (const QImage& drawn : whileRunning) EXPECT_TRUE(HoldsOnly(drawn, background));
  // Drawn by the pass's last status call, before the event loop runs again.
  for (const char* name : {"Command1", "Command2", "Command3"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(
        HoldsOnly(DrawnOnScreen(report, Button(WindowId::Report, name).geometry()), background));
  }
}

TEST_F(ReportWindowTest, MissingDestinationIsShownAndTheProgramGoesOn) {
  WriteFlatTile(tiles_, "E120N45.MAX", 1);
  const QString missing = FolderText() + "/missing";
  WalkToReport(tiles_, QStringLiteral("E120N45.MAX"), missing);
  Click(WindowId::Report, "Command4");

  ASSERT_EQ(messages_->texts.size(), 1);
  EXPECT_TRUE(messages_->texts.first().contains(missing)) << messages_->texts.first().toStdString();
  EXPECT_EQ(Status(), messages_->texts.first());
  for (const char* name : {"Command1", "Command2", "Command3"}) EXPECT_TRUE(ButtonShown(name));
  EXPECT_FALSE(ButtonShown("Command4"));
  EXPECT_FALSE(ButtonShown("Command5"));
  EXPECT_EQ(exitCalls_, 0);
  EXPECT_EQ(statusWhileShown_, messages_->texts.first());

  // Another folder, and the same tile converts.
  Click(WindowId::Report, "Command1");
  ConfirmTile(tiles_, QStringLiteral("E120N45.MAX"));
  TypeDestination(FolderText());
  Click(WindowId::Destination, "dlgbutton(0)");
  Click(WindowId::Report, "Command4");
  EXPECT_TRUE(Status().startsWith("Processing completed."));
}

// The destination is missing, so the pass fails before its first status call:
// the message comes up over a window that no longer offers PROCEED.
TEST_F(ReportWindowTest, FailureBeforeTheFirstStatusHidesTheReadyButtonsBeforeTheMessage) {
  WriteFlatTile(tiles_, "E120N45.MAX", 1);
  WalkToReport(tiles_, QStringLiteral("E120N45.MAX"), FolderText() + "/missing");
  FlowWindow& report = OpenWindow(WindowId::Report);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&report));
  const QColor background = report.palette().color(QPalette::Window);
  const char* const readyButtons[] = {"Command4", "Command5"};
  std::vector<QImage> drawnWhileShown;
  std::vector<bool> shownWhileShown;
  messages_->whileShown = [&] {
    for (const char* name : readyButtons) {
      const QPushButton& button = Button(WindowId::Report, name);
      drawnWhileShown.push_back(DrawnOnScreen(report, button.geometry()));
      shownWhileShown.push_back(button.isVisible());
    }
  };
  Click(WindowId::Report, "Command4");

  ASSERT_EQ(messages_->texts.size(), 1);
  ASSERT_EQ(drawnWhileShown.size(), 2U);
  for (std::size_t index = 0; index < 2; ++index) {
    SCOPED_TRACE(readyButtons[index]);
    EXPECT_FALSE(shownWhileShown[index]);
    EXPECT_TRUE(HoldsOnly(drawnWhileShown[index], background));
  }
  EXPECT_TRUE(ButtonShown("Command1"));
}

// A folder whose path alone would fill the names text four times over: the
// text keeps its size and the output names, and loses the middle of the path.
TEST_F(ReportWindowTest, LongDestinationLosesTheMiddleOfItsPathNotItsSize) {
  WriteFlatTile(tiles_, "E120N45.MAX", 1);
  const QString deeper = QStringLiteral("/a-folder-deep-down-the-long-path");
  const QString last = QStringLiteral("/last-folder");
  QString destination = FolderText() + "/first-folder-of-the-long-path";
  while (destination.size() + 2 * deeper.size() + last.size() < 421) destination += deeper;
  destination += "/" + QString(421 - destination.size() - 1 - last.size(), u'x') + last;
  // As stored on confirming, with its separator.
  ASSERT_EQ(destination.size() + 1, 422);
  WalkToReport(tiles_, QStringLiteral("E120N45.MAX"), destination);

  const auto& names = ControlOf<QLabel>(WindowId::Report, "Label1");
  EXPECT_DOUBLE_EQ(names.font().pointSizeF(), 12);
  EXPECT_LE(names.heightForWidth(names.width()), names.height());
  const QString before =
      QStringLiteral("The following files E120N45h.mif & E120N45h.mid will be generated on  ");
  const QString folder = destination + "/";
  ASSERT_TRUE(names.text().startsWith(before)) << names.text().toStdString();
  const QString shown = names.text().mid(before.size());
  ASSERT_EQ(shown.count(QChar(0x2026)), 1) << shown.toStdString();
  const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
  EXPECT_GT(ellipsis, 10);
  EXPECT_TRUE(folder.startsWith(shown.left(ellipsis))) << shown.toStdString();
  EXPECT_TRUE(folder.endsWith(shown.mid(ellipsis + 1))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("/last-folder/")) << shown.toStdString();
  EXPECT_EQ(names.toolTip(), folder);

  // A folder that fits is shown whole, with nothing to add.
  Click(WindowId::Report, "Command5");
  WalkToReport(tiles_, QStringLiteral("E120N45.MAX"), FolderText());
  EXPECT_EQ(ControlOf<QLabel>(WindowId::Report, "Label1").text(),
            "The following files E120N45h.mif & E120N45h.mid will be generated on  " +
                FolderText() + "/");
  EXPECT_EQ(ControlOf<QLabel>(WindowId::Report, "Label1").toolTip(), "");
}

TEST_F(ReportWindowTest, ShortTileIsWarnedAfterTheCompletionIsShown) {
  WriteTile(tiles_.toStdString() + "/E120N45.MAX", {5, 6, 7});
  WalkToReport(tiles_, QStringLiteral("E120N45.MAX"), FolderText());
  Click(WindowId::Report, "Command4");

  ASSERT_EQ(messages_->texts.size(), 1);
  EXPECT_TRUE(messages_->texts.first().startsWith("Warning: the tile file holds only 3 of the "));
  EXPECT_TRUE(statusWhileShown_.startsWith("Processing completed."));
  EXPECT_EQ(Status(), statusWhileShown_);
  EXPECT_TRUE(ButtonShown("Command1"));
}

// A pair that would outgrow the limit on file size (ulimit -f) fails as a
// full disk does, in the report's words, and the program goes on; as it
// starts, the program has such writes fail instead of ending it.
TEST_F(ReportWindowTest, FileSizeLimitIsReportedAsAFileErrorAndTheProgramGoesOn) {
  FailWritesPastTheFileSizeLimit();
  WriteFlatTile(tiles_, "E120N45.MAX", 1);
  WalkToReport(tiles_, QStringLiteral("E120N45.MAX"), FolderText());
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 64 << 10;  // far less than the tile's .mif
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  Click(WindowId::Report, "Command4");
  setrlimit(RLIMIT_FSIZE, &saved);

  ASSERT_EQ(messages_->texts.size(), 1);
  EXPECT_EQ(messages_->texts.first().toStdString(),
            "Cannot write " + folder_.Text() + "/E120N45h.mif: File too large");
  EXPECT_EQ(Status(), messages_->texts.first());
  EXPECT_TRUE(ButtonShown("Command1"));
  EXPECT_EQ(exitCalls_, 0);
  for (const std::string& name : FileNamesIn(folder_.Path())) {
    EXPECT_FALSE(name.ends_with(".mif") || name.ends_with(".mid")) << name;
  }
}

// A frame's close that the window system sends while the conversion runs
// waits until it is done; it is refused then, whichever window it closes.
// A close after the conversion closes as ever.
TEST_F(ReportWindowTest, AFrameCloseSentDuringTheConversionIsRefused) {
  WriteFlatTile(tiles_, "E120N45.MAX", 1);
  WalkToReport(tiles_, QStringLiteral("E120N45.MAX"), FolderText());
  beforeStatus_ = [this](const std::string&) {
    for (const WindowId id : {WindowId::Main, WindowId::Report}) {
      QCoreApplication::postEvent(&OpenWindow(id), new QCloseEvent);
    }
  };
  Click(WindowId::Report, "Command4");
  beforeStatus_ = nullptr;
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(exitCalls_, 0);
  ASSERT_NE(flow_->FindOpenWindow(WindowId::Report), nullptr);
  EXPECT_TRUE(Status().startsWith("Processing completed."));

  OpenWindow(WindowId::Report).close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(flow_->FindOpenWindow(WindowId::Report), nullptr);
}

}  // namespace
}  // namespace globetile::testing
