#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/pass/conversion_pass.h"
#include "engine/pass/conversion_settings.h"
#include "tile_fixture.h"

namespace globetile::testing {

// A tile written into a fresh source folder, converted into a fresh
// destination folder, with what the pass reported and wrote.
class PassFixture {
 public:
  struct Outcome {
    ConversionReport report;
    std::vector<std::string> statusCalls;
    std::string mif;  // empty when no file is there
    std::string mid;
  };

  PassFixture();

  // Settings for `tileName` as the name rules would store them.
  ConversionSettings SettingsFor(const std::string& tileName, bool fuse,
                                 bool aboveSeaLevelOnly) const;

  void PlaceTile(const std::string& tileName, const std::vector<std::int16_t>& values) const;

  Outcome Convert(ConversionSettings& settings) const;
  Outcome Convert(const std::string& tileName, const std::vector<std::int16_t>& values, bool fuse,
                  bool aboveSeaLevelOnly) const;

  const TemporaryFolder& Source() const { return source_; }
  const TemporaryFolder& Destination() const { return destination_; }

 private:
  TemporaryFolder source_;
  TemporaryFolder destination_;
};

// The grid's value count of a tile, every value `fill`.
std::vector<std::int16_t> FilledTile(const std::string& tileName, std::int16_t fill);

// Counts occurrences of `needle` in `text`.
int CountOf(const std::string& text, const std::string& needle);

// The lines of `text`, each without its CR LF.
std::vector<std::string> LinesOf(const std::string& text);

}  // namespace globetile::testing
