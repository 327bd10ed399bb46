#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/colour/colour_table.h"
#include "engine/files/output_buffer.h"
#include "engine/preview/pixel_rows.h"

namespace globetile {

// zlib's level for previews: its default, as gdaldem's pictures take it.
inline constexpr int kPreviewCompressionLevel = 6;

// A PNG of 8-bit RGBA pixels written a row at a time into `out` with
// libpng, so that a picture of any size takes the memory of one row. Rows
// are compressed fast (zlib level 1, no filter): a preview is read by eye.
class PngRowWriter : public PixelRows {
 public:
  struct Png;  // libpng's state, kept out of this header

  PngRowWriter(OutputBuffer& out, std::uint32_t width, std::uint32_t height);
  ~PngRowWriter() override;
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  // `pixels` holds one row, from west to east; rows come from north to south.
  void WriteRow(std::span<const Rgba> pixels) override;
  // Ends the picture once every row is written; false, with Failure(), when
  // libpng refused it.
  bool Finish();
  const std::string& Failure() const { return failure_; }

 private:
  void Check(bool succeeded);

  std::unique_ptr<Png> png_;
  std::string failure_;
};

}  // namespace globetile
