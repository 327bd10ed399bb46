/*
 * Writes rows of RGBA pixels as a PNG through libpng's C calls, and turns libpng's errors into a
 * flag and a message. The constructor creates libpng's structures and writes the header, WriteRow
 * passes on one row at a time and Finish ends the stream. Each goes through a small function that
 * sets a jump point first and returns false when libpng jumps back to it. Check keeps the first
 * failure, after which only the destructor calls libpng again.
 */
#include "engine/preview/png_row_writer.h"

#include <csetjmp>
#include <cstdio>

#include "engine/preview/png_library.h"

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

// Loaded before the first writer starts.
const PngCalls& Calls() { return *LoadedPng(); }

// The buffer must be set anew in each function that calls libpng: a jump to one whose function has
// returned is undefined.
std::jmp_buf& JumpBuffer(png_structp png) {
  return *Calls().setJumpBack(png, std::longjmp, sizeof(std::jmp_buf));
}

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<PngRowWriter::Png*>(Calls().ioPointer(png));
  state->out->Append({reinterpret_cast<const char*>(data), length});
}

// Does nothing, yet must be passed: for a null pointer libpng puts in its own flush, which expects
// a C FILE.
void Flush(png_structp) {}

// Must not return to libpng, hence the jump. The message is copied first, as its text may lie in a
// stack frame that the jump leaves behind; one longer than 255 characters is cut.
void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngRowWriter::Png*>(Calls().errorPointer(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  Calls().jumpBack(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

bool Start(PngRowWriter::Png* state, std::uint32_t width, std::uint32_t height) {
  if (setjmp(JumpBuffer(state->png))) return false;
  Calls().setWriteCalls(state->png, state, WriteBytes, Flush);
  Calls().setHeader(state->png, state->info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                    PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // libpng's own choice of filters, row by row, at gdaldem's level.
  Calls().setFilters(state->png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  Calls().setCompressionLevel(state->png, kPreviewCompressionLevel);
  Calls().writeInfo(state->png, state->info);
  return true;
}

bool Row(PngRowWriter::Png* state, const Rgba* pixels) {
  if (setjmp(JumpBuffer(state->png))) return false;
  Calls().writeRow(state->png, reinterpret_cast<png_const_bytep>(pixels));
  return true;
}

bool End(PngRowWriter::Png* state) {
  if (setjmp(JumpBuffer(state->png))) return false;
  Calls().writeEnd(state->png, nullptr);
  return true;
}

}  // namespace

PngRowWriter::PngRowWriter(OutputBuffer& out, std::uint32_t width, std::uint32_t height)
    : png_(std::make_unique<Png>()) {
  png_->out = &out;
  if (LoadedPng() == nullptr) {
    std::snprintf(png_->message, sizeof png_->message, "%s cannot be loaded", GLOBETILE_PNG_SONAME);
    Check(false);
    return;
  }
  png_->png = Calls().createWriteStruct(PNG_LIBPNG_VER_STRING, png_.get(), OnError, OnWarning);
  if (png_->png) png_->info = Calls().createInfoStruct(png_->png);
  if (!png_->info) std::snprintf(png_->message, sizeof png_->message, "out of memory");
  Check(png_->info && Start(png_.get(), width, height));
}

PngRowWriter::~PngRowWriter() {
  if (png_->png) Calls().destroyWriteStruct(&png_->png, &png_->info);
}

void PngRowWriter::Check(bool succeeded) {
  if (succeeded || png_->failed) return;
  png_->failed = true;
  failure_ = std::string("Cannot write the preview: ") + png_->message;
}

// The row must be as wide as the width given to the constructor: libpng reads width * 4 bytes from
// the pointer and is not told the span's length.
void PngRowWriter::WriteRow(std::span<const Rgba> pixels) {
  if (!png_->failed) Check(Row(png_.get(), pixels.data()));
}

bool PngRowWriter::Finish() {
  if (!png_->failed) Check(End(png_.get()));
  return !png_->failed;
}

}  // namespace globetile
