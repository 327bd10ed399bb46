#pragma once

#include <QMargins>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "engine/pass/conversion_settings.h"
#include "window_kit/double_click_guard.h"
#include "window_kit/flow_environment.h"

class QScrollArea;

namespace globetile {

enum class WindowId {
  Main,
  Options,
  SourceFile,
  Destination,
  Report,
  GlobeInfo,
  MifInfo,
  Agreement,
  Contact,
};

class WindowFlow;

// Base of the program's nine top-level windows. A window is created afresh each
// time it is opened while closed; its opening logic runs once, after its
// controls exist and before it is shown. Its controls lie in its client area,
// which scrolls where the screen is too small for the whole window.
class FlowWindow : public QWidget {
  Q_OBJECT

 public:
  FlowWindow(WindowFlow& flow, WindowId id);

  WindowId Id() const { return id_; }

  // The window's opening logic; most windows have none.
  virtual void RunOpeningLogic() {}

  // Where the controls go, placed from its top-left corner.
  QWidget& Client() const { return *client_; }

 protected:
  WindowFlow& Flow() const { return flow_; }
  ConversionSettings& Settings() const;

  // How a window of the chain hands over: it discards itself, then opens
  // `next`. The caller does nothing after it.
  void HandOverTo(WindowId next);

  // A close from the window frame: the main window's ends the program, any
  // other window's only closes it.
  void closeEvent(QCloseEvent* event) override;

  // Enter that no control took presses the focused button, as on the
  // platform the windows were drawn for.
  void keyPressEvent(QKeyEvent* event) override;

  // Gives the client area the layout's outer size and asks for the screen
  // position in twips; the window manager's frame is added around it. The
  // window is placed once its frame is known, moved inwards as far as its
  // screen's available area needs, and smaller there, with its client area
  // scrolling, where the whole window would not fit.
  void PlaceOnScreenInTwips(int left, int top, int outerWidth, int outerHeight);

  // Places the window again whenever its frame changes.
  bool event(QEvent* event) override;

 private:
  void PlaceOnScreen();

  WindowFlow& flow_;
  WindowId id_;
  QScrollArea* scroller_;
  QWidget* client_;
  QPoint wantedPosition_;
  // The frame the window was last placed with; none before it is shown.
  QMargins placedFrame_{-1, -1, -1, -1};
};

// Makes a new window of the given kind in the initial state of its layout;
// its opening logic has not run. The program's windows stand above the kit,
// so the program hands their factory to the flow.
using WindowFactory = std::function<std::unique_ptr<FlowWindow>(WindowFlow& flow, WindowId id)>;

// Opens, raises and discards the windows; each exists at most once.
class WindowFlow {
 public:
  WindowFlow(ConversionSettings& settings, WindowFactory createWindow,
             FlowEnvironment environment = {});
  ~WindowFlow();
  WindowFlow(const WindowFlow&) = delete;
  WindowFlow& operator=(const WindowFlow&) = delete;

  // Creates the window and runs its opening logic when it is closed; only
  // brings it to the front when it is open. Returns at once. The rest of a
  // double-click that opened it does not reach it.
  void OpenWindow(WindowId id);

  // Closes the window and destroys it with its controls and derived state.
  // The object goes only once control is back in the event loop, so the
  // handler that discards its own window may go on to open the next one.
  void DiscardWindow(WindowId id);

  // Closes every open file and ends the program at once, through the
  // environment's endProgram: the process itself, unless a test put its own.
  void ExitProgram();

  // The open window, or nullptr when it is closed.
  FlowWindow* FindOpenWindow(WindowId id) const;

  ConversionSettings& Settings() const { return settings_; }
  const VolumeSource& Volumes() const { return *environment_.volumes; }
  MessageBox& Messages() const { return *environment_.messageBox; }
  // Converts the tile of the settings through the environment's conversion.
  // A close from a window frame while it runs is refused, also the one that
  // the window system held back until the conversion was done.
  ConversionReport Convert(const StatusHook& statusHook);
  bool Converting() const { return converting_; }

 private:
  void BringToFront(FlowWindow& window);

  ConversionSettings& settings_;
  WindowFactory createWindow_;
  FlowEnvironment environment_;
  std::map<WindowId, FlowWindow*> openWindows_;
  DoubleClickGuard doubleClickGuard_;
  bool converting_ = false;
};

}  // namespace globetile
