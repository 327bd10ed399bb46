/*
 * Checks a MifMidWriter that writes to two standard streams, objects to one and their attribute
 * lines to the other, and the output names derived from a tile's name. Here coordinates are passed
 * directly with each cell or node, and the kind is given as text, so no preparing call comes
 * before the objects. The expected texts are written out in full, spaces and CR LF included.
 */
#include "mif/mif_writer.h"

#include <gtest/gtest.h>

#include <span>
#include <sstream>

#include "mif/output_names.h"

namespace globetile {
namespace {

std::string HeaderWithColumn(const std::string& columnLine) {
  return "version 3\r\n"
         "delimiter \",\" \r\n"
         "Coordsys earth projection 1,104\r\n"
         "columns 1\r\n" +
         columnLine +
         "\r\n"
         "Data\r\n"
         " \r\n";
}

class MifMidWriterTest : public ::testing::Test {
 protected:
  // Both streams must stay declared before the writer, which is initialised from them.
  std::ostringstream mif;
  std::ostringstream mid;
  MifMidWriter writer{mif, mid};
};

TEST_F(MifMidWriterTest, HeaderDiffersByKindOnlyInItsColumnLine) {
  // The kinds are three characters long, which is why the discrete one includes its dot.
  const std::pair<const char*, const char*> cases[] = {
      {"AVG", "   Aver_alt  integer"},
      {"MIN", "   Alt_mini  integer"},
      {"MAX", "   Alt_maxi  integer"},
      {".SW", "   Discrete  integer"},
  };
  for (const auto& [kind, columnLine] : cases) {
    std::ostringstream header;
    std::ostringstream attributes;
    MifMidWriter(header, attributes).WriteMifHeader(kind);
    EXPECT_EQ(header.str(), HeaderWithColumn(columnLine)) << kind;
    EXPECT_EQ(attributes.str(), "") << kind;
  }
}

TEST_F(MifMidWriterTest, CellOfTheWorkedExample) {
  // The corners are given as west, north, east, south, the order in which the RECT line prints
  // them.
  writer.WriteCellObject(120, 46, 120.00833333333334, 45.99166666666667, 1234);
  EXPECT_EQ(mif.str(),
            "RECT  120  46  120.008333333333  45.9916666666667\r\n"
            "   PEN(0,1,0)\r\n"
            "   BRUSH(2, 16777024, 16777024)\r\n");
  EXPECT_EQ(mid.str(), " 1234 \r\n");
}

TEST_F(MifMidWriterTest, NodeOfTheWorkedExample) {
  writer.WriteNodeObject(-75, -14, -250);
  // A negative number has its minus sign where a positive one has a space, so a single space
  // follows POINT.
  EXPECT_EQ(mif.str(),
            "POINT -75 -14\r\n"
            "   SYMBOL(49, 65535,8)\r\n");
  EXPECT_EQ(mid.str(), "-250 \r\n");
}

TEST_F(MifMidWriterTest, MissingValueIsWrittenWithItsSignAndColour) {
  writer.WriteCellObject(10.25, 86, 11, 85.99166666666667, -32767);
  EXPECT_EQ(mif.str(),
            "RECT  10.25  86  11  85.9916666666667\r\n"
            "   PEN(0,1,0)\r\n"
            "   BRUSH(2, 208, 208)\r\n");
  EXPECT_EQ(mid.str(), "-32767 \r\n");
}

TEST_F(MifMidWriterTest, ObjectsAndAttributesStayInStep) {
  writer.WriteCellObject(0, 1, 0.5, 0.5, 5);
  writer.WriteCellObject(0.5, 1, 1, 0.5, -5);
  EXPECT_EQ(mid.str(), " 5 \r\n-5 \r\n");
  // Equal positions mean that the last rectangle is the second cell, in step with the second
  // attribute line, -5.
  EXPECT_EQ(mif.str().find("RECT  0.5  1  1  0.5"), mif.str().rfind("RECT"));
}

struct NamesCase {
  const char* tile;
  const char* mif;
  const char* mid;
};

void ExpectOutputNames(std::span<const NamesCase> cases) {
  for (const auto& c : cases) {
    const OutputNames names = DeriveOutputNames(c.tile);
    EXPECT_EQ(names.mifFileName, c.mif) << c.tile;
    EXPECT_EQ(names.midFileName, c.mid) << c.tile;
  }
}

// The name keeps its own case, while the kind letter and the extension are lower case.
TEST(DeriveOutputNames, LetterByKindAndTheNamesOwnCase) {
  const NamesCase cases[] = {
      {"e120n45.max", "e120n45h.mif", "e120n45h.mid"},
      {"E120N45.MAX", "E120N45h.mif", "E120N45h.mid"},
      {"e120n45.avg", "e120n45a.mif", "e120n45a.mid"},
      {"W075S12.Min", "W075S12l.mif", "W075S12l.mid"},
      {"e120n45.sw", "e120n45d.mif", "e120n45d.mid"},
      {"E012N45AVG", "E012N45a.mif", "E012N45a.mid"},
  };
  ExpectOutputNames(cases);
}

// Seven characters, never part of one: names that differ in a character of
// several bytes stay apart and stay UTF-8; invalid bytes pass one by one.
TEST(DeriveOutputNames, FirstSevenCharactersOfANonAsciiName) {
  // The third-last kind of case counts characters, not bytes: of the eight before .min, seven
  // stay, though they take two, three or four bytes each. Stray bytes count singly, so E and six
  // of the eight A9 bytes remain.
  const NamesCase cases[] = {
      {"E120N4é.AVG", "E120N4éa.mif", "E120N4éa.mid"},
      {"E120N4è.AVG", "E120N4èa.mif", "E120N4èa.mid"},
      {"E1é2N45.MAX", "E1é2N45h.mif", "E1é2N45h.mid"},
      {"É€😀ÉÉÉÉÉ.min", "É€😀ÉÉÉÉl.mif", "É€😀ÉÉÉÉl.mid"},
      {"E120N4\xC3.SW",
       "E120N4\xC3"
       "d.mif",
       "E120N4\xC3"
       "d.mid"},
      {"E\xA9\xA9\xA9\xA9\xA9\xA9\xA9\xA9.AVG",
       "E\xA9\xA9\xA9\xA9\xA9\xA9"
       "a.mif",
       "E\xA9\xA9\xA9\xA9\xA9\xA9"
       "a.mid"},
  };
  ExpectOutputNames(cases);
}

}  // namespace
}  // namespace globetile
