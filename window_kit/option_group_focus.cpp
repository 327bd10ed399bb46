#include "window_kit/option_group_focus.h"

#include <QRadioButton>
#include <algorithm>

namespace globetile {

namespace {

// Only the checked button takes the focus from Tab; a click or an arrow key
// still focuses any of them.
void GiveTabStopToTheCheckedOption(const QWidget& box) {
  const QList<QRadioButton*> options = box.findChildren<QRadioButton*>();
  const bool anyChecked =
      std::any_of(options.begin(), options.end(),
                  [](const QRadioButton* option) { return option->isChecked(); });
  for (QRadioButton* option : options) {
    const bool stop = anyChecked ? option->isChecked() : option == options.first();
    option->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

}  // namespace

void MakeOptionGroupOneTabStop(QWidget& box) {
  for (QRadioButton* option : box.findChildren<QRadioButton*>()) {
    QObject::connect(option, &QRadioButton::toggled, &box,
                     [&box] { GiveTabStopToTheCheckedOption(box); });
  }
  GiveTabStopToTheCheckedOption(box);
}

}  // namespace globetile
