#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTextEdit>
#include <functional>
#include <memory>

#include "directory_list.h"
#include "drive_list.h"
#include "file_list.h"
#include "message_box.h"
#include "pass/conversion_settings.h"
#include "system_volumes.h"
#include "tile_fixture.h"
#include "window_flow.h"

// Failure messages show texts, not their code units.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace globetile::testing {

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
// fresh folder, test volumes, a recording message box and a counted exit.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;

  QString FolderText() const { return QString::fromStdString(folder_.Text()); }
  QString MakeFolder(const std::string& relativePath) const;
  // A tile of equal `value`s, of the size its name asks for, in `directory`.
  void WriteFlatTile(const QString& directory, const std::string& name, std::int16_t value) const;

  FlowWindow& OpenWindow(WindowId id) const;
  template <typename Control>
  Control& ControlOf(WindowId id, const char* name) const {
    auto* control = OpenWindow(id).findChild<Control*>(QString::fromLatin1(name));
    if (!control) throw std::runtime_error(std::string("no control ") + name);
    return *control;
  }

  // Clicks like a user: a hidden button cannot be clicked.
  void Click(WindowId id, const char* buttonName) const;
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
  std::unique_ptr<WindowFlow> flow_;
};

}  // namespace globetile::testing
