/*
 * Decodes a PNG through libpng's simplified interface, which first reads the header for the size
 * and then fills the pixels.
 */
#include "png_picture.h"

#include <gtest/gtest.h>
#include <png.h>

namespace globetile::testing {

Picture Decode(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << path << ": " << image.message;
    return picture;
  }
  // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format.
  image.format = PNG_FORMAT_RGBA;
  picture.width = image.width;
  picture.height = image.height;
  picture.pixels.resize(PNG_IMAGE_SIZE(image) / sizeof(Rgba));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr))
      << image.message;
  return picture;
}

}  // namespace globetile::testing
