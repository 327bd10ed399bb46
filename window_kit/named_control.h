#pragma once

#include <QString>
#include <QWidget>
#include <utility>

#include "window_kit/fixed_text_controls.h"
#include "window_kit/twips_layout.h"

namespace globetile {

// Creates a control inside `parent`, named as the layout names it so that
// tests and tools can find it, and placed by its rectangle in twips. Any
// `arguments` come before the parent in the control's constructor.
template <typename Control, typename... Arguments>
Control* NewControl(QWidget* parent, const char* name, const TwipsRect& rect,
                    Arguments&&... arguments) {
  auto* control = new Control(std::forward<Arguments>(arguments)..., parent);
  control->setObjectName(QString::fromLatin1(name));
  PlaceInTwips(*control, rect.left, rect.top, rect.width, rect.height);
  return control;
}

// The same for a control that shows a text: an option button or a text box.
template <typename Control>
Control* NewTextControl(QWidget* parent, const char* name, const QString& text,
                        const TwipsRect& rect) {
  auto* control = NewControl<Control>(parent, name, rect);
  control->setText(text);
  return control;
}

}  // namespace globetile
