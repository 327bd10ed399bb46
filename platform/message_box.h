#pragma once

#include <QString>

class QWidget;

namespace globetile {

// Shows a text with one OK button and waits until the user closes it.
class MessageBox {
 public:
  virtual ~MessageBox() = default;
  virtual void Show(QWidget* parent, const QString& text) = 0;
};

}  // namespace globetile
