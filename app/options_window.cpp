#include "app/options_window.h"

#include <QFrame>
#include <QLineEdit>
#include <QStyle>

#include "window_kit/layout_fonts.h"
#include "window_kit/named_control.h"
#include "window_kit/option_group_focus.h"

namespace globetile {

namespace {

// The program never reads or changes a heading once it is set.
void AddHeading(QWidget* window, const char* name, const QString& text, TwipsRect rect,
                double points) {
  NewTextControl<QLineEdit>(window, name, text, rect)->setFont(SansSerifFont(points));
}

// A bordered box; the option buttons inside it exclude each other.
QFrame* AddOptionBox(QWidget* window, const char* name, TwipsRect rect) {
  auto* box = NewControl<QFrame>(window, name, rect);
  box->setFrameShape(QFrame::Box);
  return box;
}

// An option button of `box`, its caption set smaller where the system's face
// would run it past the box's edge.
QRadioButton* AddOption(QFrame* box, const char* name, const QString& caption,
                        const TwipsRect& rect) {
  auto* option = NewTextControl<QRadioButton>(box, name, caption, rect);
  // A box lower than the round indicator would cut off its bottom, which at
  // a scale of two shows; the box grows downwards to hold it.
  const int indicator =
      option->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, option);
  if (option->height() < indicator) option->resize(option->width(), indicator);
  ShrinkFontUntil(
      *option, [option, box] { return option->x() + option->sizeHint().width() <= box->width(); });
  return option;
}

}  // namespace

OptionsWindow::OptionsWindow(WindowFlow& flow) : FlowWindow(flow, WindowId::Options) {
  setWindowTitle(QStringLiteral("Selection of options"));
  PlaceOnScreenInTwips(3204, 2148, 6348, 6216);

  AddHeading(&Client(), "Text1", QStringLiteral("Selection of options"), {1440, 360, 3612, 552},
             18);
  AddHeading(&Client(), "Text3", QStringLiteral("AREA TO INCLUDE "), {600, 1560, 3492, 420}, 12);
  QFrame* areaBox = AddOptionBox(&Client(), "Picture2", {1320, 2040, 3852, 852});
  teronly_ =
      AddOption(areaBox, "teronly", QStringLiteral("ABOVE sea level only"), {120, 120, 3972, 252});
  AddOption(areaBox, "allfile", QStringLiteral("ALL file"), {120, 480, 1092, 192});
  AddHeading(&Client(), "Text4", QStringLiteral("FUSION OF CELLS"), {600, 3360, 3492, 420}, 12);
  QFrame* fusionBox = AddOptionBox(&Client(), "Picture1", {1320, 3840, 3852, 852});
  AddOption(fusionBox, "srtp", QStringLiteral("FUSE horizontal cells with equal values "),
            {120, 120, 3972, 252});
  unicell_ =
      AddOption(fusionBox, "unicell", QStringLiteral("EQUAL cells for all"), {120, 480, 3612, 252});

  MakeOptionGroupOneTabStop(*areaBox);
  MakeOptionGroupOneTabStop(*fusionBox);

  AddButton(Client(), "Command1", QStringLiteral("CONTINUE"), {600, 5040, 2292, 492}, QFont(),
            [this] { OnContinue(); });
  AddButton(Client(), "Command2", QStringLiteral("EXIT PROGRAM"), {3600, 5040, 2292, 492}, QFont(),
            [this] { Flow().ExitProgram(); });
}

void OptionsWindow::RunOpeningLogic() {
  // Checking one button of a pair clears the other, so a choice left from before needs no
  // resetting.
  teronly_->setChecked(true);
  unicell_->setChecked(true);
}

void OptionsWindow::OnContinue() {
  ConversionSettings& settings = Settings();
  // The button stands for equal cells, the opposite of fusing, hence the reversed values. With
  // both defaults left as they are, fuseEqualCells becomes 0 and aboveSeaLevelOnly 1.
  settings.fuseEqualCells = unicell_->isChecked() ? 0 : 1;
  settings.aboveSeaLevelOnly = teronly_->isChecked() ? 1 : 0;
  // The handover comes last, so that the settings are complete before the next window takes over.
  HandOverTo(WindowId::SourceFile);
}

}  // namespace globetile
