/*
 * Explains the .MIF and .MID files in a window of fixed labels. Each longer text has its own
 * function, and the constructor places the labels from top to bottom in an order that their names
 * do not follow. Nothing is read from the settings, so the texts stay the same whatever options
 * are chosen.
 */
#include "app/info_windows.h"
#include "window_kit/fixed_text_controls.h"
#include "window_kit/twips_layout.h"

namespace globetile {

namespace {

// Fixed explanations; the files themselves are named by the output name rules,
// also where these texts spell names differently.
QString NamesText() {
  // The letter goes between the original name and the new extension: E120N45.MAX gives E120N45H,
  // with H for maximum. The runs of spaces set the example apart from the sentences before and
  // after it.
  return QStringLiteral(
             "The new files .MIF & .MID are named as the original one plus the extra letter A for "
             "average , L for minimum, H for maximum or D for discrete") +
         Spaces(16) + QStringLiteral("e.g. E120N45.MAX  >>>  E120N45H.MIF and E120N45H.MID .") +
         Spaces(16) +
         QStringLiteral("They can be imported in any version of MapInfo starting with version 3.0");
}

// The wish mentioned at the end is the choice that the options window stores as aboveSeaLevelOnly.
QString ObjectsText() {
  return QStringLiteral(
      "The MIF file contains the geographic objects that have significant data : cells with "
      "missing values (-32767 on land) are ignored as well as, if desired, those at or below "
      "sea-level. ");
}

// The option described here is the one stored as fuseEqualCells; it is off when the options window
// opens.
QString CellShapesText() {
  return QStringLiteral(
             "For Average, Maximum and Minimum elevations, the geographic objects are ") +
         Quoted(QStringLiteral("squares")) +
         QStringLiteral(
             " defined in decimal degrees, or rectangles if the option for fusing horizontally "
             "adjacent cells with equal values is selected");
}

// Five colours of 200 metres each repeat every 1000 metres, so by this scheme heights of 150 and
// 1150 metres share a colour.
QString StylesText() {
  return QStringLiteral("These objects receive as default values ") +
         Quoted(QStringLiteral("no border")) + QStringLiteral(" and a ") +
         Quoted(QStringLiteral("colour")) +
         QStringLiteral(
             " defined by an a priori 5-colour recursive scheme (200 meters width * 5). This way "
             "allows for a quick visualization of the map and does not prevent any further "
             "thematic mapping.");
}

// The column names are typed out here as plain text, so a change to the names in the written files
// has to be repeated by hand.
QString AttributeText() {
  return QStringLiteral(
      "The MID file contains one integer variable named AVER_ALT, ALT_MINI, ALT_MAXI or DISCRETE "
      "having the values of the original file (one of the available types)");
}

}  // namespace

MifInfoWindow::MifInfoWindow(WindowFlow& flow) : FlowWindow(flow, WindowId::MifInfo) {
  setWindowTitle(QStringLiteral(".MID /.MIF files for MapInfo 3+"));
  PlaceOnScreenInTwips(3180, 2220, 6384, 5844);

  // Both passages have to stay spelled as in NamesText, where each occurs once and begins one of
  // its later parts.
  AddLaidOutLabel(Client(), "Label4", NamesText(), {120, 120, 6132, 852},
                  {QStringLiteral("e.g."), QStringLiteral("They")});
  AddLabel(Client(), "Label1", ObjectsText(), {120, 1080, 6132, 612});
  AddLabel(Client(), "Label5", CellShapesText(), {120, 1920, 6012, 612});
  AddLabel(Client(), "Label3", StylesText(), {120, 2640, 6132, 852});
  AddLabel(Client(), "Label6",
           QStringLiteral("For discrete elevations, the objects are points (symbols)"),
           {120, 3720, 6132, 372});
  AddLabel(Client(), "Label2", AttributeText(), {120, 4200, 6132, 612});
  AddContinueButton(*this, Flow(), {2040, 5040, 2292, 372});
}

}  // namespace globetile
