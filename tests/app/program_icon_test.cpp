/*
 * Checks the program's icon pixel by pixel, first as drawn on its own and then as the main window
 * carries it. The tests share IconImage, which renders the icon at 32 by 32 in one fixed pixel
 * format, so that colours and whole images can be compared directly. The ring tests measure from
 * pixel (16, 16): one reads the order of the bands along a single line, the other checks that the
 * rings lie equally far out in four directions. The last test needs a running window and compares
 * its icon with the same rendering.
 */
#include "app/program_icon.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSet>

#include "window_fixture.h"

namespace globetile::testing {
namespace {

constexpr int kSize = 32;
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// The fixed format matters twice: alpha is stored apart from unscaled colour values, and two
// images compare equal only if their formats agree too.
QImage IconImage() {
  return ProgramIcon().pixmap(kSize, kSize).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ProgramIconTest, IsThirtyTwoPixelsSquareInAtMostSixteenColours) {
  const QImage image = IconImage();
  ASSERT_EQ(image.size(), QSize(kSize, kSize));
  // A set keeps each value once, so its size is the number of different colours. The key includes
  // alpha, so transparent pixels take up one of the sixteen as well.
  QSet<QRgb> colours;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) colours.insert(image.pixel(x, y));
  }
  EXPECT_LE(colours.size(), 16);
}

TEST(ProgramIconTest, CornersAreTransparent) {
  const QImage image = IconImage();
  for (const QPoint corner :
       {QPoint(0, 0), QPoint(kSize - 1, 0), QPoint(0, kSize - 1), QPoint(kSize - 1, kSize - 1)}) {
    EXPECT_EQ(image.pixelColor(corner).alpha(), 0);
  }
}

TEST(ProgramIconTest, RingsRunRedYellowRedYellowOutwardsEachOutlinedInBlack) {
  const QImage image = IconImage();
  // Walking from the centre to the right edge, each colour change is one band.
  QList<QColor> bands;
  // Runs along row 16 from column 16 to 31. A pixel starts a new band only if it differs from the
  // last one stored, so red, red, black, yellow gives three bands.
  for (int x = kSize / 2; x < kSize; ++x) {
    const QColor colour = image.pixelColor(x, kSize / 2);
    if (bands.isEmpty() || bands.back() != colour) bands.append(colour);
  }
  const QList<QColor> expected = {
      kRed, kBlack, kYellow, kBlack, kRed, kBlack, kYellow, kBlack, QColor(Qt::transparent)};
  // Must stop the test on a mismatch, because the loop below indexes bands by the positions of
  // expected.
  ASSERT_EQ(bands.size(), expected.size());
  // Leaves out the ninth band, the transparent one outside the rings. Colour equality would also
  // compare its invisible red, green and blue, so only its alpha is checked after the loop.
  for (int band = 0; band < expected.size() - 1; ++band) {
    EXPECT_EQ(bands[band], expected[band]) << "band " << band;
  }
  EXPECT_EQ(bands.back().alpha(), 0);
}

TEST(ProgramIconTest, RingsAreConcentric) {
  const QImage image = IconImage();
  // The same colour at the same distance from the centre in all four
  // directions.
  const struct {
    int radius;
    QColor colour;
  } rings[] = {{1, kRed}, {5, kYellow}, {9, kRed}, {13, kYellow}};
  const QPoint centre(kSize / 2, kSize / 2);
  // The largest radius, 13, reaches columns and rows 3 and 29, still inside the 32 pixels. A
  // larger ring added here must stay within 15 to the right and below.
  for (const auto& [radius, colour] : rings) {
    SCOPED_TRACE(radius);
    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      EXPECT_EQ(image.pixelColor(centre + radius * step), colour);
    }
  }
}

using MainWindowIconTest = ProgramTest;

TEST_F(MainWindowIconTest, MainWindowShowsTheProgramIcon) {
  const QImage shown = OpenedWindow(WindowId::Main)
                           .windowIcon()
                           .pixmap(kSize, kSize)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(shown, IconImage());
}

}  // namespace
}  // namespace globetile::testing
