#include "app/report_window.h"

#include "mif/output_names.h"
#include "pass/conversion_pass.h"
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

// A long path or error text is set smaller rather than cut off.
void ShowFitted(QLabel& label, const QString& text) {
  label.setFont(SansSerifFont(kLabelPoints));
  label.setText(text);
  FitWrappedLabel(label);
}

QString NamesText(const std::string& mifFileName, const std::string& midFileName,
                  const std::string& destinationDirectory) {
  return QString::fromStdString("The following files " + mifFileName + " & " + midFileName +
                                " will be generated on  " + destinationDirectory);
}

}  // namespace

ReportWindow::ReportWindow(WindowFlow& flow) : FlowWindow(flow, WindowId::Report) {
  setWindowTitle(QStringLiteral("processing report"));
  PlaceWindowInTwips(*this, 3216, 2172, 6348, 6216);

  Label1_ = AddCentredLabel(this, "Label1", {360, 240, 5652, 972});
  Command4_ = &AddButton(*this, "Command4", QStringLiteral("PROCEED"), {600, 1560, 2292, 372},
                         QFont(), [this] { OnProceed(); });
  // CANCEL SELECTION: the main window is open all along, so this only
  // brings it to the front.
  Command5_ = &AddButton(*this, "Command5", QStringLiteral("CANCEL SELECTION"),
                         {3360, 1560, 2412, 372}, QFont(), [this] { HandOverTo(WindowId::Main); });
  Label2_ = AddCentredLabel(this, "Label2", {360, 2280, 5652, 852});
  Command1_ =
      &AddButton(*this, "Command1", QStringLiteral("NEW FILE   SAME OPTIONS"),
                 {600, 4080, 2532, 492}, QFont(), [this] { HandOverTo(WindowId::SourceFile); });
  Command2_ = &AddButton(*this, "Command2", QStringLiteral("NEW OPTIONS"), {600, 4680, 2532, 492},
                         QFont(), [this] { HandOverTo(WindowId::Options); });
  Command3_ = &AddButton(*this, "Command3", QStringLiteral("EXIT PROGRAM"), {3480, 5400, 2172, 492},
                         QFont(), [this] { Flow().ExitProgram(); });
  setTabOrder(Command1_, Command2_);
  setTabOrder(Command2_, Command3_);
  setTabOrder(Command3_, Command4_);
  setTabOrder(Command4_, Command5_);
}

void ReportWindow::RunOpeningLogic() {
  const ConversionSettings& settings = Settings();
  const OutputNames names = DeriveOutputNames(settings.tileFileName);
  mifFileName_ = names.mifFileName;
  midFileName_ = names.midFileName;
  ShowFitted(*Label1_, NamesText(mifFileName_, midFileName_, settings.destinationDirectory));
  ShowStage(Stage::Ready);
}

void ReportWindow::ShowStage(Stage stage) {
  stage_ = stage;
  const bool done = stage == Stage::Done;
  const bool ready = stage == Stage::Ready;
  Command1_->setVisible(done);
  Command2_->setVisible(done);
  Command3_->setVisible(done);
  Command4_->setVisible(ready);
  Command5_->setVisible(ready);
}

void ReportWindow::ShowStatus(const QString& status) {
  ShowFitted(*Label2_, status);
  // The conversion holds the event loop, so the text shows only if drawn now.
  repaint();
}

void ReportWindow::OnStatus(const std::string& status) {
  ShowStatus(QString::fromStdString(status));
  ShowStage(stage_ == Stage::Ready ? Stage::Running : Stage::Done);
}

void ReportWindow::OnProceed() {
  const ConversionReport report =
      ConversionPass(Settings(), mifFileName_, midFileName_,
                     [this](const std::string& status) { OnStatus(status); });
  if (!report.completed) {
    // A file error ends the conversion, not the program: the user may pick
    // another folder or file from the buttons of the Done state.
    const QString failure = QString::fromStdString(report.failure);
    ShowStatus(failure);
    Flow().Messages().Show(this, failure);
    ShowStage(Stage::Done);
    return;
  }
  if (!report.warning.empty()) Flow().Messages().Show(this, QString::fromStdString(report.warning));
}

}  // namespace globetile
