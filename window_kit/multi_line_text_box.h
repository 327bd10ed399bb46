#pragma once

#include <QFont>
#include <QTextEdit>

#include "window_kit/fixed_text_controls.h"

namespace globetile {

enum class TextBoxBorder { Bordered, None };

// A multi-line text box of plain text, editable until the caller says
// otherwise. Like the text boxes the layouts were drawn with, it wraps its
// text and has no scroll bars; where the system's face is wider than the one
// the layout was drawn for, the font is set smaller until the text fits.
QTextEdit* AddMultiLineTextBox(QWidget* parent, const char* name, const QString& text,
                               const TwipsRect& rect, const QFont& font = QFont(),
                               TextBoxBorder border = TextBoxBorder::Bordered);

// Selects the whole text, as a selection start of 0 and a length of all.
void SelectAllText(QTextEdit& textBox);

// Shows `text` scrolled to its end, so that a box too small for it keeps its
// last part in view: of a path, the file name.
void ShowTextToItsEnd(QTextEdit& textBox, const QString& text);

// Takes no input and no focus, but draws its text in the colour it has when
// enabled rather than the toolkit's faint grey, so that it stays readable.
void DisableKeepingTextReadable(QTextEdit& textBox);

}  // namespace globetile
