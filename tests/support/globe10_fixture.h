#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/globe10/globe10_file_name.h"

namespace globetile::testing {

// GLOBE rows by index in their file (0 is the northmost), each holding
// kGlobe10Columns values from west to east.
using Globe10Rows = std::map<int, std::vector<std::int16_t>>;

// The name `fileName` gives; it must be a known GLOBE 1.0 name.
Globe10FileName KnownGlobe10Name(std::string_view fileName);

// Fills the GLOBE rows of the band of `name` whose south edge is `latitude`
// from `value` (row in the file, column from its west edge).
void FillGlobe10Band(Globe10Rows& rows, const Globe10FileName& name, int latitude,
                     const std::function<std::int16_t(int row, int column)>& value);

// Writes a GLOBE 1.0 file of full size as a sparse file: the rows in `rows`
// hold their values, every other value reads as 0. Only the given rows take
// room on disk.
void WriteSparseGlobe10(const std::filesystem::path& path, const Globe10FileName& name,
                        const Globe10Rows& rows);

// The rows of the band of `name` whose south edge is `latitude`: ocean but
// for the square whose west edge is `landLongitude`, whose values vary from
// cell to cell. With WriteSparseGlobe10, every other square of the file
// holds land at sea level.
Globe10Rows OceanBandWithOneLandSquare(const Globe10FileName& name, int latitude,
                                       int landLongitude);

// Compresses `from` into the gzip file `to` at level 1, in small chunks, so
// memory stays small however large the file.
void GzipFile(const std::filesystem::path& from, const std::filesystem::path& to);

// The fields of a gzip member's header (RFC 1952), to make any header with;
// by default the plainest header gzip writes: deflate, no name, no time.
struct GzipHeaderFields {
  unsigned char method = 8;  // deflate
  unsigned char flags = 0;   // set besides those that the fields below set
  std::string extra{};       // the extra field's data, when not empty
  std::string name{};
  std::string comment{};
  bool withCrc = false;  // the header's own CRC
  bool crcRight = true;
};

std::string GzipHeader(const GzipHeaderFields& fields = {});

// One gzip member in its three parts, for a test to put together as it
// needs: the header, the deflate data, and the trailer (CRC-32 and size).
struct GzipMember {
  std::string header;
  std::string body;
  std::string trailer;

  std::string Whole() const { return header + body + trailer; }
};

// How deflate data ends: as a member's does, or flushed to a byte boundary
// but open, so that it inflates whole and more may follow.
enum class DeflateEnd { kFinished, kOpen };

// The `count` bytes of `from` at `offset` deflated at level 1 into a member
// with the plainest header, read in small chunks so that memory stays small
// however large the file.
GzipMember DeflateMember(const std::filesystem::path& from, std::uint64_t offset,
                         std::uint64_t count, DeflateEnd end = DeflateEnd::kFinished);

}  // namespace globetile::testing
