#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace globetile {

// Tiles and GLOBE 1.0 files hold 16-bit little-endian two's-complement values
// whatever the host's byte order.
inline std::int16_t LittleEndianValue(const unsigned char* bytes) {
  const unsigned low = bytes[0];
  const unsigned high = bytes[1];
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

// The fields of gzip's header and trailer are little-endian too.
inline std::uint32_t LittleEndianUnsigned32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

inline std::string LittleEndianBytes(std::span<const std::int16_t> values) {
  std::string bytes;
  bytes.reserve(values.size() * 2);
  for (const std::int16_t value : values) {
    const auto bits = static_cast<std::uint16_t>(value);
    bytes.push_back(static_cast<char>(bits & 0xFF));
    bytes.push_back(static_cast<char>(bits >> 8));
  }
  return bytes;
}

}  // namespace globetile
