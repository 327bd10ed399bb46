// Objects held before a writer's turn reach it as they would have straight
// away: every kind, in the order they came, and points left out as the
// writer leaves them out.

#include "engine/output/recorded_objects.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/colour/value_colours.h"
#include "engine/files/text_output.h"
#include "engine/mif/mif_writer.h"

namespace globetile {
namespace {

// Two squares' worth of every kind of object, one after another.
void WriteObjects(ObjectSink& sink) {
  const GridLines lines{{6.0, 6.5, 7.0}, {46.0, 45.5, 45.0}};
  for (int square = 0; square < 2; ++square) {
    sink.UseLines(lines);
    sink.WriteCellObject(0, 2, 0, 120);
    for (const int value : {5, -7, 300}) {
      const auto point = static_cast<std::int16_t>(value);
      if (sink.TakesNode(point)) sink.WriteNodeObject(1, 1, point);
    }
    sink.WritePolygonObject({{{{720, 5520}, {780, 5520}, {780, 5580}}}, {0, 100}, {0x336699, 255}});
    sink.WriteLineObject({{{6.25, 45.75}, {6.5, 45.5 + square}}, {100, 1}, {0x102030, 2}});
    sink.WriteCellObject(1, 2, 1, static_cast<std::int16_t>(-3 + square));
  }
}

struct Text {
  std::string mif;
  std::string mid;
};

// Negative values wholly transparent, so that the writer leaves out their
// points.
Text Written(bool recordedFirst) {
  const ValueColours colours([](std::int16_t value) {
    return Rgba{10, 20, 30, static_cast<std::uint8_t>(value < 0 ? 0 : 255)};
  });
  TextOutput mif;
  TextOutput mid;
  MifMidWriter writer(mif.Buffer(), mid.Buffer(), &colours);
  if (recordedFirst) {
    RecordedObjects recorded;
    recorded.Begin(writer);
    WriteObjects(recorded);
    recorded.GiveTo(writer);
  } else {
    WriteObjects(writer);
  }
  mif.Buffer().Flush();
  mid.Buffer().Flush();
  return {mif.Text(), mid.Text()};
}

TEST(RecordedObjects, GiveTheWriterWhatItWouldHaveBeenGivenStraightAway) {
  const Text straight = Written(false);
  const Text recorded = Written(true);
  ASSERT_NE(straight.mif.find("POINT"), std::string::npos);
  ASSERT_NE(straight.mif.find("Pline"), std::string::npos);
  ASSERT_NE(straight.mif.find("Region"), std::string::npos);
  EXPECT_EQ(recorded.mif, straight.mif);
  EXPECT_EQ(recorded.mid, straight.mid);
}

// A worker's memory serves job after job: what it held for the last is gone.
TEST(RecordedObjects, BeginForgetsTheLastJobsObjects) {
  TextOutput mif;
  TextOutput mid;
  MifMidWriter writer(mif.Buffer(), mid.Buffer());
  RecordedObjects recorded;
  recorded.Begin(writer);
  WriteObjects(recorded);
  recorded.Begin(writer);
  recorded.WriteLineObject({{{1.0, 2.0}, {3.0, 4.0}}, {7}, {0, 1}});
  recorded.GiveTo(writer);
  mif.Buffer().Flush();
  mid.Buffer().Flush();
  EXPECT_EQ(mid.Text(), " 7\r\n");
}

}  // namespace
}  // namespace globetile
