#pragma once

#include <QLabel>
#include <QStringList>
#include <QTextLayout>

namespace globetile {

// A word-wrapped label of plain text that lays its lines out itself: each of
// `firstWords` begins a line (see line_breaks.h), and where its lines at the
// face's own spacing would overrun its height, they stand closer, as the
// lines of the layouts' face stood.
class LaidOutLabel : public QLabel {
  Q_OBJECT

 public:
  LaidOutLabel(QStringList firstWords, QWidget* parent);

  // The lines as drawn, without the spaces that end them.
  QStringList Lines() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Lays the text out in lines `width` wide, one below the other; returns the
  // height they take.
  qreal LayOut(QTextLayout& layout, int width) const;

  QStringList firstWords_;
};

}  // namespace globetile
