#include "engine/pass/output_formats.h"

#include <algorithm>

#include "engine/mif/mif_pair_format.h"
#include "engine/tile/tile_characters.h"

namespace globetile {

namespace {

template <typename Format>
std::shared_ptr<const OutputFormat> Make(std::shared_ptr<const ValueColours> palette) {
  return std::make_shared<const Format>(std::move(palette));
}

bool SameName(std::string_view a, std::string_view b) {
  return UpperCaseAscii(a) == UpperCaseAscii(b);
}

}  // namespace

std::span<const OutputFormatEntry> OutputFormatTable() {
  static const std::vector<OutputFormatEntry> table = {
      {"mif", {"MapInfo File"}, &Make<MifPairFormat>},
  };
  return table;
}

const OutputFormatEntry* FindOutputFormat(std::string_view name) {
  for (const OutputFormatEntry& entry : OutputFormatTable()) {
    if (SameName(entry.name, name)) return &entry;
    if (std::any_of(entry.otherNames.begin(), entry.otherNames.end(),
                    [&](std::string_view other) { return SameName(other, name); })) {
      return &entry;
    }
  }
  return nullptr;
}

const OutputFormatEntry& DefaultOutputFormat() { return OutputFormatTable().front(); }

std::string OutputFormatNames() {
  std::string names;
  for (const OutputFormatEntry& entry : OutputFormatTable()) {
    if (!names.empty()) names += ", ";
    names += entry.name;
  }
  return names;
}

}  // namespace globetile
