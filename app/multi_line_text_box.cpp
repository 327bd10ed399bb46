/*
 * Makes plain-text edit boxes and selects their whole text.
 */
#include "multi_line_text_box.h"

#include "named_control.h"

namespace globetile {

QTextEdit* AddMultiLineTextBox(QWidget* parent, const char* name, const QString& text,
                               const TwipsRect& rect, const QFont& font) {
  auto* textBox = NewControl<QTextEdit>(parent, name, rect);
  // Pasted text loses its formatting, so the box holds plain text only.
  textBox->setAcceptRichText(false);
  textBox->setFont(font);
  textBox->setPlainText(text);
  return textBox;
}

void SelectAllText(QTextEdit& textBox) {
  // This is a copy of the box's cursor; the selection shows only once the copy is set back.
  QTextCursor cursor = textBox.textCursor();
  cursor.setPosition(0);
  cursor.setPosition(static_cast<int>(textBox.toPlainText().size()), QTextCursor::KeepAnchor);
  textBox.setTextCursor(cursor);
}

}  // namespace globetile
