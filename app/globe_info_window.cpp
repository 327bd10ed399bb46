/*
 * Explains the GLOBE data in a window of fixed labels, from its origin and cell sizes to its file
 * names. Small functions compose the texts, using runs of spaces where a new line is wanted, and
 * the constructor places them from top to bottom. Texts whose line breaks matter go through
 * AddLaidOutLabel with a list of passages; the others rely on word wrap alone.
 */
#include <QLabel>

#include "app/info_windows.h"
#include "window_kit/fixed_text_controls.h"
#include "window_kit/twips_layout.h"

namespace globetile {

namespace {

// The data centre is now part of NOAA's National Centers for Environmental
// Information, which answers for the GLOBE data.
constexpr auto kDataCentreEmail = "ncei.info@noaa.gov";

// The constructor lists "Boulder," and the address as passages of this text. The address comes
// from the same constant in both places, so the two cannot drift apart.
QString OriginText() {
  return QStringLiteral("National Geophysical Data Center Boulder, Colorado") + Spaces(2) +
         QString::fromLatin1(kDataCentreEmail);
}

QString CategoriesText() {
  return QStringLiteral(
             "The data is relative to elevation by grid cell and is in three categories of files "
             "; average, minimum and maximum, for version 0.1, four categories starting with "
             "version 0.5 with addition of ") +
         Quoted(QStringLiteral("discrete")) +
         QStringLiteral(
             " elevations. For more information as to the origin of the data, refer to documents "
             "attached to the CD-ROMs");
}

// This text is shown with a plain AddLabel, so only the 44 spaces push the sentence about grid
// cells onto a new line. Whether they do depends on the width of the label and its font.
QString CellsText() {
  return QStringLiteral(
             "Average, minimum and maximum altitudes apply to the cell area, whereas discrete "
             "values are attached to the cell corners.") +
         Spaces(44) +
         QStringLiteral(
             "Grid cells are 1/120 of a degree (30 arc seconds) in latitude and of varying width "
             "in longitude. ");
}

// The two units agree because a degree has 3600 arc seconds: 1/120 is 30 seconds, 1/40 is 90
// seconds or 1.5 minutes, and 1/20 is 180 seconds or 3 minutes. The fractions that begin the later
// bands are repeated in the constructor's list, so a change of wording here has to be made there
// too.
QString WidthsText() {
  return QStringLiteral("1/120 (30 arc seconds) for latitudes between -50 and +50") + Spaces(8) +
         QStringLiteral(
             "1/60 (1 arc minute) between -50 and -70 or between 50 and 70 1/40 (1.5 arc minutes) "
             "between -70 and -75 or between 70 and 75 1/30 (2 arc minutes) between -75 and -80 "
             "or between 75 and 80  1/20 (3 arc minutes) beyond -80 or beyond 80");
}

// A name gives the south-west corner of a one-degree square, so E120N45 covers longitudes 120 to
// 121 and latitudes 45 to 46. The sentence breaks off at "where" and goes on in NamePartsText,
// which the next label shows.
QString FileNamesText() {
  return QStringLiteral(
             "The files which are in separate directories (one for each type of data) cover each "
             "a one-degree ") +
         Quoted(QStringLiteral("square")) +
         QStringLiteral(
             " and have names with a rigid structure that identifies the SOUTH-WEST corner of the "
             "square:") +
         Spaces(3) + QStringLiteral("XnnnYmm.AAA") + Spaces(5) + QStringLiteral("where ");
}

// East and north count from 0, west and south from 1, because the corner is always the
// south-western one: the square just west of the zero meridian has its corner at W001, and the
// last one eastward starts at E179.
QString NamePartsText() {
  return QStringLiteral(
             "X = E and nnn = 000 to 179  or  X  = W and  nnn = 001 to 180  for  longitude") +
         Spaces(4) + QStringLiteral("Y = N and mm = 00 to 89") + Spaces(6) +
         QStringLiteral("or  Y = S and mm = 01 to 90  for  latitude") + Spaces(9) +
         QStringLiteral("AAA = AVG, MIN, MAX or SW according to data type");
}

}  // namespace

GlobeInfoWindow::GlobeInfoWindow(WindowFlow& flow) : FlowWindow(flow, WindowId::GlobeInfo) {
  setWindowTitle(QStringLiteral("Global Land One-km Base Elevation"));
  PlaceOnScreenInTwips(3168, 2172, 6444, 5808);

  AddLabel(Client(), "Label1", QStringLiteral("The Globe CD-ROM are available from the"),
           {360, 120, 3612, 252});
  AddLaidOutLabel(Client(), "Label8", OriginText(), {2040, 360, 3012, 612},
                  {QStringLiteral("Boulder,"), QString::fromLatin1(kDataCentreEmail)});
  AddLabel(Client(), "Label6", CategoriesText(), {120, 960, 6252, 972});
  AddLabel(Client(), "Label7", CellsText(), {120, 1920, 6252, 852});
  // One latitude band a line.
  AddLaidOutLabel(Client(), "Label2", WidthsText(), {600, 2760, 5292, 972},
                  {QStringLiteral("1/60"), QStringLiteral("1/40"), QStringLiteral("1/30"),
                   QStringLiteral("1/20")});
  // The reference is kept because the font of this label is adjusted once Label4 has been placed.
  QLabel& fileNames = AddLabel(Client(), "Label3", FileNamesText(), {120, 3840, 6252, 852});
  AddLaidOutLabel(Client(), "Label4", NamePartsText(), {120, 4440, 6252, 612},
                  {QStringLiteral("Y = N"), QStringLiteral("AAA")});
  // Label3 reaches under Label4, which begins 600 twips lower; its text must
  // end above it.
  ShrinkFontUntil(fileNames, [&fileNames] {
    // The height the wrapped text needs is what counts here, not that of the label: its rectangle
    // ends at 3840 + 852 = 4692, past the top of Label4 at 4440.
    return fileNames.heightForWidth(fileNames.width()) <= TwipsToPixels(4440 - 3840);
  });
  AddContinueButton(*this, Flow(), {2280, 5280, 1932, 372});
}

}  // namespace globetile
