#pragma once

#include "platform/message_box.h"

namespace globetile {

// The toolkit's modal message box, titled with the program's name.
class SystemMessageBox : public MessageBox {
 public:
  void Show(QWidget* parent, const QString& text) override;
};

}  // namespace globetile
