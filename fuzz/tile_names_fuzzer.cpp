// Arbitrary bytes as a tile file name: the name rules must neither crash nor
// meet undefined behaviour, and whatever they accept must describe a tile.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/pass/conversion_settings.h"
#include "engine/tile/tile_characters.h"
#include "engine/tile/tile_kind.h"
#include "fuzz_check.h"
#include "selection/tile_name_rules.h"

namespace {

using globetile::fuzz::Require;

// Put into the kind before parsing, so that a rejected name that changed it is noticed.
constexpr const char* kUntouchedKind = "untouched";

bool IsWholeDegreeWithin(double degrees, double limit) {
  if (!std::isfinite(degrees) || std::trunc(degrees) != degrees) return false;
  // -0 equals 0 in every comparison, so only its sign bit tells them apart.
  if (degrees == 0 && std::signbit(degrees)) return false;  // W000 and S00 store +0
  return degrees >= -limit && degrees <= limit;
}

void CheckLeadingNumber(const std::string& text) {
  const double number = globetile::LeadingNumber(text);
  Require(!std::isnan(number), "LeadingNumber is a number");
  // Zero passes on both sides, so "-0" and a text without any number fit as well.
  Require(text.starts_with('-') ? number <= 0 : number >= 0, "LeadingNumber keeps the sign");
  Require(globetile::LeadingNumber(text + "x") == number,
          "reading stops at the first character that cannot continue the number");
  // In "+7" the digit is looked for at index 1, in "7" at index 0. Texts such as "0.5" or "-" skip
  // the check below, since their size may be less than 1.
  const std::size_t signLength = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
  if (text.size() > signLength && text[signLength] >= '1' && text[signLength] <= '9') {
    Require(std::abs(number) >= 1, "a number that begins with a non-zero digit is at least 1");
  }
}

void CheckAcceptedName(const std::string& name, const globetile::ConversionSettings& settings) {
  Require(globetile::KindOfNameEnd(settings.dataKind).has_value(),
          "an accepted name gives a known kind");
  // Compared with the end of the name itself, so a known kind that is not this name's own fails
  // too.
  Require(settings.dataKind == globetile::UpperCaseAscii(globetile::LastCharacters(name, 3)),
          "the kind is the upper-case suffix");
  Require(IsWholeDegreeWithin(settings.tileLongitude, 180),
          "longitude in whole degrees, -180..180");
  Require(IsWholeDegreeWithin(settings.tileLatitude, 90), "latitude in whole degrees, -90..90");
}

}  // namespace

// The name is built from pointer and length, so null bytes stay in it. An empty input goes through
// the same checks as an empty name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  CheckLeadingNumber(name);

  globetile::ConversionSettings settings;
  settings.dataKind = kUntouchedKind;
  const bool accepted = globetile::ParseTileFileName(name, settings);
  // Holds for rejected names as well, so it stands before the branch.
  Require(settings.tileFileName == name, "the name is stored exactly as given");
  if (accepted) {
    CheckAcceptedName(name, settings);
  } else {
    Require(settings.dataKind == kUntouchedKind, "a rejected name leaves the kind as it was");
  }
  return 0;
}
