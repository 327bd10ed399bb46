/*
 * Shows the text in a modal box whose exec returns once the user closes it.
 */
#include "platform/system_message_box.h"

#include <QMessageBox>

namespace globetile {

void SystemMessageBox::Show(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("GlobeTile"), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace globetile
