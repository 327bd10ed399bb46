#include "engine/preview/png_row_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace globetile {

static_assert(sizeof(Rgba) == 4, "rows are handed to libpng as RGBA bytes");

// libpng reports its errors by a jump back to the call that set it: each
// call below is wrapped so, and no C++ object lives between the two.
struct PngRowWriter::Png {
  png_structp png = nullptr;
  png_infop info = nullptr;
  OutputBuffer* out = nullptr;
  bool failed = false;
  char message[256] = {};
};

namespace {

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<PngRowWriter::Png*>(png_get_io_ptr(png));
  state->out->Append({reinterpret_cast<const char*>(data), length});
}

void Flush(png_structp) {}

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngRowWriter::Png*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

bool Start(PngRowWriter::Png* state, std::uint32_t width, std::uint32_t height) {
  if (setjmp(png_jmpbuf(state->png))) return false;
  png_set_write_fn(state->png, state, WriteBytes, Flush);
  png_set_IHDR(state->png, state->info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // libpng's own choice of filters, row by row, at gdaldem's level.
  png_set_filter(state->png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_set_compression_level(state->png, kPreviewCompressionLevel);
  png_write_info(state->png, state->info);
  return true;
}

bool Row(PngRowWriter::Png* state, const Rgba* pixels) {
  if (setjmp(png_jmpbuf(state->png))) return false;
  png_write_row(state->png, reinterpret_cast<png_const_bytep>(pixels));
  return true;
}

bool End(PngRowWriter::Png* state) {
  if (setjmp(png_jmpbuf(state->png))) return false;
  png_write_end(state->png, nullptr);
  return true;
}

}  // namespace

PngRowWriter::PngRowWriter(OutputBuffer& out, std::uint32_t width, std::uint32_t height)
    : png_(std::make_unique<Png>()) {
  png_->out = &out;
  png_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, png_.get(), OnError, OnWarning);
  if (png_->png) png_->info = png_create_info_struct(png_->png);
  if (!png_->info) std::snprintf(png_->message, sizeof png_->message, "out of memory");
  Check(png_->info && Start(png_.get(), width, height));
}

PngRowWriter::~PngRowWriter() { png_destroy_write_struct(&png_->png, &png_->info); }

void PngRowWriter::Check(bool succeeded) {
  if (succeeded || png_->failed) return;
  png_->failed = true;
  failure_ = std::string("Cannot write the preview: ") + png_->message;
}

void PngRowWriter::WriteRow(std::span<const Rgba> pixels) {
  if (!png_->failed) Check(Row(png_.get(), pixels.data()));
}

bool PngRowWriter::Finish() {
  if (!png_->failed) Check(End(png_.get()));
  return !png_->failed;
}

}  // namespace globetile
