/*
 * Lays out and draws wrapped text so that chosen words begin lines and the lines close up when
 * height is short. Measuring, listing and painting each run LayOut on a fresh QTextLayout, so they
 * follow the same rules and a changed text, font or size needs no cache cleared.
 */
#include "window_kit/laid_out_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <vector>

#include "window_kit/line_breaks.h"

namespace globetile {

namespace {

// Lines stand no closer than this share of the face's height.
constexpr qreal kClosestPitch = 0.9;

}  // namespace

LaidOutLabel::LaidOutLabel(QStringList firstWords, QWidget* parent)
    : QLabel(parent), firstWords_(std::move(firstWords)) {}

qreal LaidOutLabel::LayOut(QTextLayout& layout, int width) const {
  layout.setText(text());
  layout.setFont(font());
  QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.setFormats(BreaksBefore(text(), firstWords_, width));
  std::vector<QTextLine> lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    lines.push_back(line);
  }
  const QFontMetricsF metrics(font());
  const qreal lineCount = static_cast<qreal>(lines.size());
  qreal pitch = metrics.lineSpacing();
  if (lines.size() > 1) {
    // The pitch at which the last line ends at the label's bottom; a single line would divide by
    // zero. With height 20, spacing 22 and three lines, a room of 58 gives 19. A room of 50 gives
    // 15, raised to 18, and the 56 returned tells FitWrappedLabel to lower the font.
    const qreal fitting = (contentsRect().height() - metrics.height()) / (lineCount - 1);
    pitch = std::clamp(fitting, kClosestPitch * metrics.height(), metrics.lineSpacing());
  }
  // Positions wait for this second pass because the pitch depends on the number of lines.
  for (std::size_t index = 0; index < lines.size(); ++index) {
    lines[index].setPosition(QPointF(0, static_cast<qreal>(index) * pitch));
  }
  layout.endLayout();
  return lines.empty() ? 0 : (lineCount - 1) * pitch + metrics.height();
}

int LaidOutLabel::heightForWidth(int width) const {
  QTextLayout layout;
  const QMargins margins = contentsMargins();
  // Rounded up so that a part of a pixel too much counts as not fitting.
  return qCeil(LayOut(layout, width - margins.left() - margins.right())) + margins.top() +
         margins.bottom();
}

QStringList LaidOutLabel::Lines() const {
  QTextLayout layout;
  LayOut(layout, contentsRect().width());
  QStringList lines;
  for (int index = 0; index < layout.lineCount(); ++index) {
    const QTextLine line = layout.lineAt(index);
    lines << text().mid(line.textStart(), line.textLength()).trimmed();
  }
  return lines;
}

void LaidOutLabel::paintEvent(QPaintEvent*) {
  QTextLayout layout;
  LayOut(layout, contentsRect().width());
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  layout.draw(&painter, contentsRect().topLeft());
}

}  // namespace globetile
