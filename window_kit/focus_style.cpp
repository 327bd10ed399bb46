#include "window_kit/focus_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace globetile {

namespace {

class FocusShowingStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_FrameFocusRect) {
      DrawOutline(option->rect, *option, *painter);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  // Buttons and lists: some styles draw their focus only as a tint of their
  // frame, which may match what lies around the control.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (!(option->state & State_HasFocus)) return;
    if (element == CE_PushButton) {
      DrawOutline(subElementRect(SE_PushButtonFocusRect, option, widget), *option, *painter);
    } else if (element == CE_ShapedFrame && qobject_cast<const QAbstractItemView*>(widget)) {
      DrawOutline(option->rect, *option, *painter);
    }
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && (option->state & State_HasFocus)) {
      // Round the text and the arrow, inside the frame.
      const int frame = pixelMetric(PM_ComboBoxFrameWidth, option, widget);
      DrawOutline(option->rect.adjusted(frame, frame, -frame, -frame), *option, *painter);
    }
  }

 private:
  // A solid line a pixel wide, just inside `rect`.
  static void DrawOutline(const QRect& rect, const QStyleOption& option, QPainter& painter) {
    painter.save();
    painter.setPen(QPen(option.palette.color(QPalette::WindowText), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
  }
};

}  // namespace

void ShowFocusAtEveryMoment() {
  if (dynamic_cast<FocusShowingStyle*>(QApplication::style())) return;
  QApplication::setStyle(new FocusShowingStyle(QApplication::style()->name()));
}

}  // namespace globetile
