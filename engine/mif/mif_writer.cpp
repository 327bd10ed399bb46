#include "mif/mif_writer.h"

#include "mif/cell_colour.h"
#include "mif/number_text.h"
#include "tile/data_kind.h"

namespace globetile {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string_view ColumnLine(std::string_view dataKind) {
  if (dataKind == kAverageKind) return "   Aver_alt  integer";
  if (dataKind == kMinimumKind) return "   Alt_mini  integer";
  if (dataKind == kMaximumKind) return "   Alt_maxi  integer";
  return "   Discrete  integer";
}

void Emit(std::ostream& stream, const std::string& text) {
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

MifMidWriter::MifMidWriter(std::ostream& mif, std::ostream& mid) : mif_(mif), mid_(mid) {
  lines_.reserve(256);
}

void MifMidWriter::WriteMifHeader(std::string_view dataKind) {
  lines_.clear();
  for (std::string_view line :
       {std::string_view("version 3"), std::string_view("delimiter \",\" "),
        std::string_view("Coordsys earth projection 1,104"), std::string_view("columns 1"),
        ColumnLine(dataKind), std::string_view("Data"), std::string_view(" ")}) {
    lines_ += line;
    lines_ += kLineEnd;
  }
  Emit(mif_, lines_);
}

void MifMidWriter::WriteCellObject(double x1, double y1, double x2, double y2, std::int16_t value) {
  const std::int32_t colour = CellColour(value);
  lines_.assign("RECT ");
  coordinates_.Append(lines_, x1);
  lines_ += ' ';
  coordinates_.Append(lines_, y1);
  lines_ += ' ';
  coordinates_.Append(lines_, x2);
  lines_ += ' ';
  coordinates_.Append(lines_, y2);
  lines_ += kLineEnd;
  lines_ += "   PEN(0,1,0)";
  lines_ += kLineEnd;
  lines_ += "   BRUSH(2,";
  AppendNumberText(lines_, std::int64_t{colour});
  lines_ += ',';
  AppendNumberText(lines_, std::int64_t{colour});
  lines_ += ')';
  lines_ += kLineEnd;
  Emit(mif_, lines_);
  WriteAttribute(value);
}

void MifMidWriter::WriteNodeObject(double x, double y, std::int16_t value) {
  lines_.assign("POINT ");
  coordinates_.Append(lines_, x);
  lines_ += ' ';
  coordinates_.Append(lines_, y);
  lines_ += kLineEnd;
  lines_ += "   SYMBOL(49,";
  AppendNumberText(lines_, std::int64_t{CellColour(value)});
  lines_ += ",8)";
  lines_ += kLineEnd;
  Emit(mif_, lines_);
  WriteAttribute(value);
}

void MifMidWriter::WriteAttribute(std::int16_t value) {
  lines_.clear();
  AppendNumberText(lines_, std::int64_t{value});
  lines_ += ' ';
  lines_ += kLineEnd;
  Emit(mid_, lines_);
}

}  // namespace globetile
