/*
 * Drives the program's windows as a user would and checks how they look. WindowTest builds a
 * WindowFlow whose surroundings are replaced: volumes with one readable and one unreadable root
 * added, a message box that records, an exit that only counts, and a conversion that can be
 * interrupted before each status. The helpers then find controls by name and send them real mouse
 * and key events, from single clicks up to a walk through the whole sequence of windows. Colour
 * contrast and window placement have helpers of their own.
 */
#include "window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/window_factory.h"
#include "engine/pass/conversion_pass.h"
#include "engine/tile/tile_grid.h"
#include "window_kit/twips_layout.h"

namespace globetile::testing {

namespace {

// WCAG's relative luminance of a colour on the screen.
double RelativeLuminance(const QColor& colour) {
  // Undoes the screen's gamma curve for a channel between 0 and 1, as the weights below apply to
  // linear light only.
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

}  // namespace

// The order of the colours does not matter. Black and white give (1 + 0.05) / (0 + 0.05) = 21, the
// largest ratio, and equal colours give 1.
double ContrastRatio(const QColor& one, const QColor& other) {
  const double first = RelativeLuminance(one);
  const double second = RelativeLuminance(other);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QRect PixelRect(int left, int top, int width, int height) {
  return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

::testing::AssertionResult PlacedAsLaidOut(const QWidget& window, const QRect& outer) {
  // The position is that of the frame, but the size is that of the window inside it, so the two
  // are taken from different calls.
  const QRect frame = window.frameGeometry();
  if (frame.topLeft() == outer.topLeft() && window.size() == outer.size()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "frame at " << frame.x() << ", " << frame.y() << " around " << window.width() << " x "
         << window.height() << "; laid out at " << outer.x() << ", " << outer.y() << ", "
         << outer.width() << " x " << outer.height();
}

TestVolumes::TestVolumes(QString readableRoot, QString unreadableRoot)
    : readableRoot_(std::move(readableRoot)), unreadableRoot_(std::move(unreadableRoot)) {}

QStringList TestVolumes::RootPaths() const {
  QStringList roots = system_.RootPaths();
  roots << readableRoot_ << unreadableRoot_;
  // The added roots come last, so the joined list has to be sorted again.
  roots.sort();
  return roots;
}

// Directories on the unreadable root fail without a look at the disk; all others get the system's
// real answer.
QString TestVolumes::ReadFailure(const QString& directory) const {
  if (DriveOf(directory) == unreadableRoot_) return FailureText();
  return system_.ReadFailure(directory);
}

// Returns at once instead of waiting for a user. The text is recorded before the hook runs, so the
// hook, which stands for the time the box is open, already finds it in the list.
void RecordingMessageBox::Show(QWidget*, const QString& text) {
  texts.append(text);
  if (whileShown) whileShown();
}

// The old current directory is saved in the initialiser, before the body moves into the scratch
// folder.
WindowTest::WindowTest() : previousCurrentDirectory_(QDir::currentPath()) {
  QDir::setCurrent(FolderText());
  volumeRoot_ = MakeFolder("volume");
  // Only named, never created here: reading it fails through TestVolumes.
  unreadableRoot_ = QDir::cleanPath(FolderText() + QStringLiteral("/no-disk"));
  FlowEnvironment environment;
  environment.volumes = std::make_unique<TestVolumes>(volumeRoot_, unreadableRoot_);
  auto messages = std::make_unique<RecordingMessageBox>();
  // Ownership moves into the environment on the next line, so the plain pointer is kept here for
  // tests to read the recorded texts.
  messages_ = messages.get();
  environment.messageBox = std::move(messages);
  environment.endProgram = [this] { ++exitCalls_; };
  // The real conversion runs, but a test's beforeStatus_ comes ahead of the window's own hook, so
  // a test can act in the middle of a pass.
  environment.convert = [this](ConversionSettings& settings, const StatusHook& statusHook) {
    return ConversionPass(settings, [this, &statusHook](const std::string& status) {
      if (beforeStatus_) beforeStatus_(status);
      statusHook(status);
    });
  };
  flow_ = std::make_unique<WindowFlow>(settings_, CreateFlowWindow, std::move(environment));
}

// The flow goes first, while the members its callbacks use still exist. Objects waiting on
// deleteLater are then deleted by hand, as no event loop will do it, and the process leaves the
// scratch folder before folder_ is destroyed.
WindowTest::~WindowTest() {
  flow_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QDir::setCurrent(previousCurrentDirectory_);
}

// The path must be relative: joining an absolute one would drop the scratch folder. Missing
// parents are made too, and a folder that already exists is no error.
QString WindowTest::MakeFolder(const std::string& relativePath) const {
  const std::filesystem::path path = folder_.Path() / relativePath;
  std::filesystem::create_directories(path);
  return QString::fromStdString(path.string());
}

void WindowTest::WriteFlatTile(const QString& directory, const std::string& name,
                               std::int16_t value) const {
  // The name decides how many values the file needs, so it must pass the name rules.
  const GridDescription grid = GridOfTile(name);
  WriteTile(std::filesystem::path(directory.toStdString()) / name,
            std::vector<std::int16_t>(static_cast<std::size_t>(grid.ValueCount()), value));
}

FlowWindow& WindowTest::OpenWindow(WindowId id) const {
  FlowWindow* window = flow_->FindOpenWindow(id);
  // A reference cannot be null, so a missing window ends the test by an exception, which
  // GoogleTest reports as a failure.
  if (!window) throw std::runtime_error("window not open");
  return *window;
}

FlowWindow& WindowTest::OpenedWindow(WindowId id) const {
  flow_->OpenWindow(id);
  return OpenWindow(id);
}

// Unlike Click, this also carries out pending deletions, so a window that the button closed
// through deleteLater is gone on return, and references to it are no longer valid.
void WindowTest::Press(WindowId id, const char* buttonName) const {
  Click(id, buttonName);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WindowTest::Click(WindowId id, const char* buttonName) const {
  auto& button = ControlOf<QPushButton>(id, buttonName);
  if (!button.isVisible()) {
    ADD_FAILURE() << buttonName << " is hidden";
    return;
  }
  QTest::mouseClick(&button, Qt::LeftButton);
}

void WindowTest::PressKey(WindowId id, Qt::Key key) const {
  FlowWindow& window = OpenWindow(id);
  window.activateWindow();
  // Keyboard focus depends on the window being active, and activation may arrive late, so it is
  // waited for.
  if (!QTest::qWaitForWindowActive(&window)) {
    ADD_FAILURE() << window.windowTitle().toStdString() << " does not become active";
    return;
  }
  QWidget* focused = window.focusWidget();
  // With no focused control the window itself gets the key. The key may close the window, so it is
  // not touched afterwards.
  QTest::keyClick(focused ? focused : &window, key);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WindowTest::OpenDirectoryEntry(WindowId id, const char* listName, const QString& path) const {
  auto& list = ControlOf<DirectoryList>(id, listName);
  for (int row = 0; row < list.count(); ++row) {
    QListWidgetItem* entry = list.item(row);
    // Entries are matched by their stored path, not by the text they show.
    if (entry->data(DirectoryList::kPathRole).toString() != path) continue;
    // Items are laid out later in the event loop; the click needs them now.
    list.doItemsLayout();
    // The click goes to a point in the viewport, so the entry must be scrolled into view before
    // its rectangle is taken.
    list.scrollToItem(entry);
    // A double click begins with a whole click; mouseDClick sends only the
    // second one.
    const QPoint centre = list.visualItemRect(entry).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
    // Opening an entry may refill the list, so neither the entry nor the row count is used again.
    return;
  }
  ADD_FAILURE() << "no entry " << path.toStdString() << " in " << listName;
}

void WindowTest::SelectFileEntry(const QString& name) const {
  auto& list = ControlOf<FileList>(WindowId::SourceFile, "Filelistbox");
  const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
  if (found.isEmpty()) {
    ADD_FAILURE() << "no file " << name.toStdString();
    return;
  }
  list.doItemsLayout();
  list.scrollToItem(found.first());
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                    list.visualItemRect(found.first()).center());
}

// Clears and types through key events, so the field reacts as it does to a user; an empty text
// just leaves it cleared.
void WindowTest::TypeDestination(const QString& text) const {
  auto& route = ControlOf<QLineEdit>(WindowId::Destination, "route");
  route.selectAll();
  QTest::keyClick(&route, Qt::Key_Delete);
  QTest::keyClicks(&route, text);
}

QString WindowTest::Choice() const {
  return ControlOf<QTextEdit>(WindowId::SourceFile, "fichin").toPlainText();
}

void WindowTest::ConfirmTile(const QString& tileDirectory, const QString& tileName) const {
  // Opening is skipped when the folder is already shown. Otherwise it must be an entry of the
  // directory list as it stands, since only one step is taken.
  if (ControlOf<FileList>(WindowId::SourceFile, "Filelistbox").Path() != tileDirectory) {
    OpenDirectoryEntry(WindowId::SourceFile, "Dirsbox", tileDirectory);
  }
  SelectFileEntry(tileName);
  Click(WindowId::SourceFile, "dlgbutton(0)");
}

// The main window must be open at the start. Each click has to bring up the window that the next
// step looks for, in the order main, options, source file, destination.
void WindowTest::WalkToReport(const QString& tileDirectory, const QString& tileName,
                              const QString& destination) const {
  Click(WindowId::Main, "Command1");
  Click(WindowId::Options, "Command1");
  ConfirmTile(tileDirectory, tileName);
  TypeDestination(destination);
  Click(WindowId::Destination, "dlgbutton(0)");
}

}  // namespace globetile::testing
