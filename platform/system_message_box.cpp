/*
 * Shows a text in a modal Qt message box that breaks lines between phrases, returning once it is
 * closed.
 */
#include "platform/system_message_box.h"

#include <QMessageBox>

#include "platform/message_phrases.h"

namespace globetile {

void SystemMessageBox::Show(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("GlobeTile"), KeepPhrasesTogether(text),
                  QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace globetile
