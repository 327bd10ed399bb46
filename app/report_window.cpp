#include "app/report_window.h"

#include <vector>

#include "engine/pass/conversion_pass.h"
#include "engine/pass/settings_record.h"
#include "platform/button_keys.h"
#include "platform/path_text.h"
#include "window_kit/keyboard_focus.h"
#include "window_kit/layout_fonts.h"
#include "window_kit/named_control.h"

namespace globetile {

namespace {

constexpr double kLabelPoints = 12;

QLabel* AddCentredLabel(QWidget* window, const char* name, const TwipsRect& rect) {
  auto* label = NewControl<QLabel>(window, name, rect);
  label->setFont(SansSerifFont(kLabelPoints));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setWordWrap(true);
  return label;
}

// A long status or error text is set smaller rather than cut off.
void ShowFitted(QLabel& label, const QString& text) {
  label.setFont(SansSerifFont(kLabelPoints));
  label.setText(text);
  FitWrappedLabel(label);
}

QString NamesTextBeforeTheFolder(const std::vector<std::string>& fileNames) {
  std::string names;
  for (const std::string& name : fileNames) names += (names.empty() ? "" : " & ") + name;
  return QString::fromStdString("The following files " + names + " will be generated on  ");
}

bool FitsWrapped(const QLabel& label) {
  return label.heightForWidth(label.width()) <= label.height();
}

// The names text at the label's own size. A folder whose path would not fit
// loses the middle of its path, as few characters of it as it takes, while
// the output names stay whole; the tooltip then holds the whole path.
void ShowNamesText(QLabel& label, const QString& beforeTheFolder, const QString& folder) {
  label.setText(beforeTheFolder + folder);
  label.setToolTip(QString());
  if (FitsWrapped(label)) return;
  label.setToolTip(folder);
  for (qsizetype kept = folder.size() - 1; kept > 0; --kept) {
    const qsizetype head = kept / 2;
    label.setText(beforeTheFolder + folder.left(head) + QChar(0x2026) + folder.right(kept - head));
    if (FitsWrapped(label)) return;
  }
}

}  // namespace

ReportWindow::ReportWindow(WindowFlow& flow) : FlowWindow(flow, WindowId::Report) {
  setWindowTitle(QStringLiteral("processing report"));
  PlaceOnScreenInTwips(3216, 2172, 6348, 6216);

  namesLabel_ = AddCentredLabel(&Client(), "Label1", {360, 240, 5652, 972});
  proceedButton_ = &AddButton(Client(), "Command4", QStringLiteral("PROCEED"),
                              {600, 1560, 2292, 372}, QFont(), [this] { OnProceed(); });
  // CANCEL SELECTION: the main window is open all along, so this only
  // brings it to the front.
  cancelButton_ =
      &AddButton(Client(), "Command5", QStringLiteral("CANCEL SELECTION"), {3360, 1560, 2412, 372},
                 QFont(), [this] { HandOverTo(WindowId::Main); });
  MakeCancelButton(*cancelButton_);
  statusLabel_ = AddCentredLabel(&Client(), "Label2", {360, 2280, 5652, 852});
  newFileButton_ =
      &AddButton(Client(), "Command1", QStringLiteral("NEW FILE   SAME OPTIONS"),
                 {600, 4080, 2532, 492}, QFont(), [this] { HandOverTo(WindowId::SourceFile); });
  newOptionsButton_ =
      &AddButton(Client(), "Command2", QStringLiteral("NEW OPTIONS"), {600, 4680, 2532, 492},
                 QFont(), [this] { HandOverTo(WindowId::Options); });
  exitButton_ = &AddButton(Client(), "Command3", QStringLiteral("EXIT PROGRAM"),
                           {3480, 5400, 2172, 492}, QFont(), [this] { Flow().ExitProgram(); });
  setTabOrder(newFileButton_, newOptionsButton_);
  setTabOrder(newOptionsButton_, exitButton_);
  setTabOrder(exitButton_, proceedButton_);
  setTabOrder(proceedButton_, cancelButton_);
}

void ReportWindow::RunOpeningLogic() {
  const ConversionSettings& settings = Settings();
  ShowNamesText(*namesLabel_, NamesTextBeforeTheFolder(OutputFileNamesOf(settings)),
                PathText(settings.destinationDirectory));
  ShowStage(Stage::Ready);
}

void ReportWindow::ShowStage(Stage stage) {
  stage_ = stage;
  const bool done = stage == Stage::Done;
  const bool ready = stage == Stage::Ready;
  newFileButton_->setVisible(done);
  newOptionsButton_->setVisible(done);
  exitButton_->setVisible(done);
  proceedButton_->setVisible(ready);
  cancelButton_->setVisible(ready);
  KeepFocusOnShownControls(*this);
}

void ReportWindow::ShowStatus(const QString& status) {
  ShowFitted(*statusLabel_, status);
  // The conversion holds the event loop, so the window shows what it holds
  // now only if it is drawn now; the client area is drawn as itself, or the
  // buttons just shown in it would wait for the event loop.
  Client().repaint();
}

void ReportWindow::OnStatus(const std::string& status) {
  // The buttons change first, so that the one drawing of the new status
  // already leaves out those of the old state: nothing draws again until
  // the pass returns.
  ShowStage(stage_ == Stage::Ready ? Stage::Running : Stage::Done);
  ShowStatus(QString::fromStdString(status));
}

void ReportWindow::OnProceed() {
  const ConversionReport report =
      Flow().Convert([this](const std::string& status) { OnStatus(status); });
  if (!report.completed) {
    // A file error ends the conversion, not the program: the user may pick
    // another folder or file from the buttons of the Done state. One that
    // came before the first status leaves the window in Ready, whose buttons
    // go first, as for the running conversion.
    const QString failure = QString::fromStdString(report.failure);
    if (stage_ == Stage::Ready) ShowStage(Stage::Running);
    ShowStatus(failure);
    Flow().Messages().Show(this, failure);
    ShowStage(Stage::Done);
    return;
  }
  if (report.warning.empty()) return;
  const QString warning = QString::fromStdString(report.warning);
  // Damage found after the pair was written outweighs its completion.
  if (report.damaged) ShowStatus(warning);
  Flow().Messages().Show(this, warning);
}

}  // namespace globetile
