#pragma once

#include <string_view>
#include <vector>

#include "engine/pass/conversion_settings.h"
#include "expected_objects.h"

namespace globetile::fuzz {

// Aborts, naming the first line that differs, unless the .mif and .mid texts
// are byte for byte those of `expectedObjects` in the tile that `settings`
// names, as the reference texts give them: the header, then per object its
// RECT or POINT line, its style lines and its .mid line.
void CheckExactPair(std::string_view mif, std::string_view mid, const ConversionSettings& settings,
                    const std::vector<ExpectedObject>& expectedObjects);

}  // namespace globetile::fuzz
