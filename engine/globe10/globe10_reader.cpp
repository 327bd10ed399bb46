/*
 * Serves one-degree bands from a byte stream that only moves forward. nextSouthLatitude_ follows
 * the stream's position, and the distance to skip is worked out from it, so the two must change
 * together. A failed read or a band out of order drops the stream; later reads then return false
 * and the first error stays.
 */
#include "engine/globe10/globe10_reader.h"

#include <span>

#include "engine/files/little_endian.h"

namespace globetile {

namespace {

constexpr std::size_t kBandValues = std::size_t{kGlobe10RowsPerDegree} * kGlobe10Columns;
// 120 rows of 10800 values are 1,296,000 values, or 2,592,000 bytes.
constexpr std::size_t kBandBytes = kBandValues * 2;

// The file's values are 16-bit little-endian whatever the host's order: the
// bytes read into `values` are turned into values in place.
void DecodeLittleEndian(std::span<std::int16_t> values) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
  // Decoding in place works because value i overwrites only the two bytes it was just read from.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = LittleEndianValue(bytes + 2 * i);
}

ExpectedGridBytes GridOfName(const Globe10FileName& name) {
  return {name.ByteSize(), "GLOBE 1.0", name.rowCount, &IsGlobe10GridSize};
}

}  // namespace

// A band is known by its south edge, so a file reaching up to 90 starts with band 89.
Globe10Reader::Globe10Reader(std::string path, const Globe10FileName& name)
    : path_(std::move(path)), name_(name), nextSouthLatitude_(name.NorthLatitude() - 1) {
  // Opened here rather than in the initializer list, because error_ is declared after stream_ and
  // would not be constructed yet.
  stream_ = GridByteStream::Open(path_, name.compressed, GridOfName(name), error_);
}

Globe10Reader::~Globe10Reader() = default;

bool Globe10Reader::IsOpen() const { return stream_ != nullptr; }

SquareFileArea Globe10Reader::Area() const {
  return {name_.westLongitude, name_.southLatitude, name_.EastLongitude(), name_.NorthLatitude()};
}

bool Globe10Reader::ReadBand(int southLatitude, Globe10Band& band) {
  if (!stream_) return false;
  if (southLatitude > nextSouthLatitude_ || southLatitude < name_.southLatitude) {
    error_ = path_ + ": no band from latitude " + std::to_string(southLatitude) + " to " +
             std::to_string(southLatitude + 1) + " lies ahead in the file";
    stream_.reset();
    return false;
  }
  // Standing before band 89 and asked for 87, this is 2: bands 89 and 88 are skipped.
  const auto bandsPassed = static_cast<std::size_t>(nextSouthLatitude_ - southLatitude);
  band.values.resize(kBandValues);
  const std::span<unsigned char> bytes(reinterpret_cast<unsigned char*>(band.values.data()),
                                       kBandBytes);
  // No later read need follow the southernmost band, so the end is confirmed along with it.
  const bool lastBand = southLatitude == name_.southLatitude;
  if (!stream_->Skip(bandsPassed * kBandBytes) || !stream_->Read(bytes) ||
      (lastBand && !stream_->ConfirmEnd())) {
    error_ = stream_->Error();
    stream_.reset();
    return false;
  }
  DecodeLittleEndian(band.values);
  band.westLongitude = name_.westLongitude;
  band.southLatitude = southLatitude;
  nextSouthLatitude_ = southLatitude - 1;
  return true;
}

bool Globe10Reader::ReadToEnd() {
  if (!stream_) return false;
  // With band 52 next in a file whose south edge is 50, three are left: 52, 51 and 50.
  const auto bandsLeft = static_cast<std::size_t>(nextSouthLatitude_ - name_.southLatitude + 1);
  // After the last band the end was confirmed with it.
  if (bandsLeft == 0) return true;
  if (!stream_->Skip(bandsLeft * kBandBytes) || !stream_->ConfirmEnd()) {
    error_ = stream_->Error();
    stream_.reset();
    return false;
  }
  // Marks all bands as passed, so that a second call returns true without touching the stream.
  nextSouthLatitude_ = name_.southLatitude - 1;
  return true;
}

}  // namespace globetile
