// Renders each of the program's windows to a PNG file in the folder given on
// the command line, opened through the window flow as the program opens them;
// the report window in each of its three states.
//
//   render_windows OUTPUT_FOLDER

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window_factory.h"
#include "engine/pass/conversion_pass.h"
#include "engine/pass/conversion_settings.h"
#include "engine/tile/tile_writer.h"
#include "platform/message_box.h"
#include "selection/tile_name_rules.h"
#include "window_kit/window_flow.h"

namespace {

using globetile::FlowWindow;
using globetile::WindowId;

// A one-degree tile whose cells climb in 50-metre steps from west to east, so
// that the conversion has objects of several colours to write.
constexpr auto kTileName = "E010N45.AVG";
constexpr int kTileValuesPerRow = 120;
constexpr int kTileRows = 120;

void WriteSampleTile(const std::filesystem::path& path) {
  std::vector<std::int16_t> values;
  for (int row = 0; row < kTileRows; ++row) {
    for (int column = 0; column < kTileValuesPerRow; ++column) {
      values.push_back(static_cast<std::int16_t>(column * 50));
    }
  }
  globetile::WriteTileFile(path.string(), values);
}

// A message box would wait for a user who is not there; its text goes to
// standard error instead.
class PrintedMessages : public globetile::MessageBox {
 public:
  void Show(QWidget*, const QString& text) override {
    std::fprintf(stderr, "render_windows: message: %s\n", qPrintable(text));
  }
};

bool SaveGrab(QWidget& window, const QString& path) {
  if (window.grab().save(path)) return true;
  std::fprintf(stderr, "render_windows: could not write %s\n", qPrintable(path));
  return false;
}

// The conversion holds the event loop while it runs, so the Running state can
// only be caught from inside it, just before the pass reports its completion.
// What counts then is what the window last drew on the screen, not a fresh
// rendering of its controls.
class RunningStateCamera {
 public:
  void Aim(QWidget& window, QString path) {
    window_ = &window;
    path_ = std::move(path);
  }
  bool Saved() const { return saved_; }

  globetile::ConversionReport Convert(globetile::ConversionSettings& settings,
                                      const globetile::StatusHook& statusHook) {
    return globetile::ConversionPass(settings, [this, &statusHook](const std::string& status) {
      if (status != globetile::kProcessingUnderWay && window_ != nullptr) SaveScreen();
      statusHook(status);
    });
  }

 private:
  void SaveScreen() {
    const QPixmap drawn = window_->screen()->grabWindow(window_->winId());
    saved_ = drawn.save(path_);
    if (!saved_) std::fprintf(stderr, "render_windows: could not write %s\n", qPrintable(path_));
  }

  QWidget* window_ = nullptr;
  QString path_;
  bool saved_ = false;
};

class WindowRenderer {
 public:
  WindowRenderer(globetile::WindowFlow& flow, RunningStateCamera& camera, const QDir& folder)
      : flow_(flow), camera_(camera), folder_(folder) {}

  bool Render(WindowId id, const char* fileName) {
    flow_.OpenWindow(id);
    FlowWindow* window = flow_.FindOpenWindow(id);
    if (window == nullptr) return Missing(fileName);
    return SaveGrab(*window, Path(fileName));
  }

  // PROCEED, caught while the conversion runs and again once it is done.
  bool RenderConversion(const char* runningFileName, const char* doneFileName) {
    FlowWindow* report = flow_.FindOpenWindow(WindowId::Report);
    QPushButton* proceed = report ? Button(*report, "Command4") : nullptr;
    if (proceed == nullptr) return Missing(runningFileName);
    // The window is drawn on the screen only once the window system has
    // exposed it, which it says through the event loop.
    QApplication::processEvents();
    camera_.Aim(*report, Path(runningFileName));
    proceed->click();
    const bool doneSaved = SaveGrab(*report, Path(doneFileName));
    if (!camera_.Saved()) return Missing(runningFileName);
    return doneSaved;
  }

 private:
  static QPushButton* Button(FlowWindow& window, const char* name) {
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
  }

  QString Path(const char* fileName) const {
    return folder_.filePath(QString::fromLatin1(fileName));
  }

  static bool Missing(const char* fileName) {
    std::fprintf(stderr, "render_windows: nothing to render for %s\n", fileName);
    return false;
  }

  globetile::WindowFlow& flow_;
  RunningStateCamera& camera_;
  QDir folder_;
};

int RenderAll(const QDir& folder, const std::filesystem::path& workFolder) {
  WriteSampleTile(workFolder / kTileName);
  globetile::ConversionSettings settings;
  settings.sourceDirectory = workFolder.string();
  globetile::ParseTileFileName(kTileName, settings);
  settings.destinationDirectory = workFolder.string();
  settings.aboveSeaLevelOnly = 1;

  RunningStateCamera camera;
  globetile::FlowEnvironment environment;
  environment.messageBox = std::make_unique<PrintedMessages>();
  environment.convert = [&camera](globetile::ConversionSettings& converted,
                                  const globetile::StatusHook& statusHook) {
    return camera.Convert(converted, statusHook);
  };
  globetile::WindowFlow flow(settings, globetile::CreateFlowWindow, std::move(environment));
  WindowRenderer renderer(flow, camera, folder);

  const struct {
    WindowId id;
    const char* fileName;
  } windows[] = {
      {WindowId::Main, "main_window.png"},
      {WindowId::GlobeInfo, "globe_info_window.png"},
      {WindowId::MifInfo, "mif_info_window.png"},
      {WindowId::Agreement, "agreement_window.png"},
      {WindowId::Contact, "contact_window.png"},
      {WindowId::Options, "options_window.png"},
      {WindowId::SourceFile, "source_file_window.png"},
      {WindowId::Destination, "destination_window.png"},
      {WindowId::Report, "report_window_ready.png"},
  };
  bool allRendered = true;
  for (const auto& window : windows) {
    allRendered = renderer.Render(window.id, window.fileName) && allRendered;
  }
  allRendered = renderer.RenderConversion("report_window_running.png", "report_window_done.png") &&
                allRendered;
  return allRendered ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_windows OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(folder.path())) {
    std::fprintf(stderr, "render_windows: cannot create %s\n", argv[1]);
    return 1;
  }
  // The sample tile and the conversion's output go here, never into the output
  // folder.
  const QTemporaryDir workFolder;
  if (!workFolder.isValid()) {
    std::fprintf(stderr, "render_windows: cannot create a temporary folder\n");
    return 1;
  }
  return RenderAll(folder, std::filesystem::path(workFolder.path().toStdString()));
}
