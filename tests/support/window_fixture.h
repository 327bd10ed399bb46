#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QStringList>
#include <QTextEdit>
#include <functional>
#include <memory>

#include "engine/pass/conversion_settings.h"
#include "platform/directory_list.h"
#include "platform/drive_list.h"
#include "platform/file_list.h"
#include "platform/message_box.h"
#include "platform/system_volumes.h"
#include "tile_fixture.h"
#include "window_kit/window_flow.h"

// Failure messages show texts, not their code units.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace globetile::testing {

// WCAG's contrast ratio of two colours on the screen, 1 to 21.
double ContrastRatio(const QColor& one, const QColor& other);

// A rectangle given in twips, as the window lays it out in pixels.
QRect PixelRect(int left, int top, int width, int height);

// Whether the window's frame stands where `outer` puts the window and its
// client area takes the size of `outer`, the frame added around it.
::testing::AssertionResult PlacedAsLaidOut(const QWidget& window, const QRect& outer);

// The system's volumes, plus a readable volume inside the test's folder and a
// volume that cannot be read, as a drive without a disk.
class TestVolumes : public VolumeSource {
 public:
  TestVolumes(QString readableRoot, QString unreadableRoot);
  QStringList RootPaths() const override;
  QString ReadFailure(const QString& directory) const override;

  static QString FailureText() { return QStringLiteral("No medium found"); }

 private:
  SystemVolumes system_;
  QString readableRoot_;
  QString unreadableRoot_;
};

// Keeps the texts instead of waiting for a user.
class RecordingMessageBox : public MessageBox {
 public:
  void Show(QWidget* parent, const QString& text) override;
  QStringList texts;
  // Runs while a text is shown, to see what the windows show behind it.
  std::function<void()> whileShown;
};

// A window flow over real windows, with the process's current directory in a
// fresh folder, test volumes, a recording message box, a counted exit and the
// real conversion, which runs beforeStatus_ before each of its status calls.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;

  QString FolderText() const { return QString::fromStdString(folder_.Text()); }
  QString MakeFolder(const std::string& relativePath) const;
  // A tile of equal `value`s, of the size its name asks for, in `directory`.
  void WriteFlatTile(const QString& directory, const std::string& name, std::int16_t value) const;

  // The open window; throws when it is closed.
  FlowWindow& OpenWindow(WindowId id) const;
  // Opens the window first when it is closed.
  FlowWindow& OpenedWindow(WindowId id) const;
  template <typename Control>
  Control& ControlOf(WindowId id, const char* name) const {
    auto* control = OpenWindow(id).findChild<Control*>(QString::fromLatin1(name));
    if (!control) throw std::runtime_error(std::string("no control ") + name);
    return *control;
  }

  QPushButton& Button(WindowId id, const char* name) const {
    return ControlOf<QPushButton>(id, name);
  }

  // Clicks like a user: a hidden button cannot be clicked.
  void Click(WindowId id, const char* buttonName) const;
  // Clicks, then lets the windows discarded by the click go.
  void Press(WindowId id, const char* buttonName) const;
  // Types a key as a user would: into the focused control of the window,
  // made active first, since shortcuts work only in the active window.
  void PressKey(WindowId id, Qt::Key key) const;
  void OpenDirectoryEntry(WindowId id, const char* listName, const QString& path) const;
  void SelectFileEntry(const QString& name) const;
  void TypeDestination(const QString& text) const;
  QString Choice() const;

  // From the main window through options, file and folder to the report.
  void WalkToReport(const QString& tileDirectory, const QString& tileName,
                    const QString& destination) const;
  void ConfirmTile(const QString& tileDirectory, const QString& tileName) const;

  TemporaryFolder folder_;
  QString previousCurrentDirectory_;
  QString volumeRoot_;
  QString unreadableRoot_;
  ConversionSettings settings_;
  RecordingMessageBox* messages_ = nullptr;
  int exitCalls_ = 0;
  // Runs inside the conversion, before the window hears of `status`: the
  // second time, the screen shows what the window drew while the pass ran.
  std::function<void(const std::string& status)> beforeStatus_;
  std::unique_ptr<WindowFlow> flow_;
};

// A window test of the started program: its main window is open.
class ProgramTest : public WindowTest {
 protected:
  ProgramTest() { flow_->OpenWindow(WindowId::Main); }
};

}  // namespace globetile::testing
