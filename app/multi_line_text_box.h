#pragma once

#include <QFont>
#include <QTextEdit>

#include "fixed_text_controls.h"

namespace globetile {

// A multi-line text box of plain text, bordered and editable until the caller
// says otherwise.
QTextEdit* AddMultiLineTextBox(QWidget* parent, const char* name, const QString& text,
                               const TwipsRect& rect, const QFont& font = QFont());

// Selects the whole text, as a selection start of 0 and a length of all.
void SelectAllText(QTextEdit& textBox);

}  // namespace globetile
