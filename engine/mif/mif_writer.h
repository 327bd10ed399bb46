#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "mif/recent_number_texts.h"
#include "seams/object_sink.h"

namespace globetile {

// Turns each object decided by the conversion into its .mif lines and its .mid
// attribute line. It writes lines only; the caller opens and closes the
// streams and checks them for failure.
class MifMidWriter : public ObjectSink {
 public:
  MifMidWriter(std::ostream& mif, std::ostream& mid);

  void WriteMifHeader(std::string_view dataKind);

  void WriteCellObject(double x1, double y1, double x2, double y2, std::int16_t value) override;
  void WriteNodeObject(double x, double y, std::int16_t value) override;

 private:
  void WriteAttribute(std::int16_t value);

  std::ostream& mif_;
  std::ostream& mid_;
  std::string lines_;  // reused so that an object costs no allocation
  RecentNumberTexts coordinates_;
};

}  // namespace globetile
