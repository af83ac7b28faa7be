// PNG files written and read by libpng, the reference for the picture code
// of the packs and exports (for test programs that link libpng).
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::test {

// Writes 8-bit RGBA rows (top first); false when libpng cannot.
inline bool writeLibpngRgba(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// Reads a PNG file as 8-bit RGBA; false when libpng cannot.
inline bool readLibpngRgba(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  rgba.assign(PNG_IMAGE_SIZE(image), 0);
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
}

// Reads a PNG file that holds 8-bit RGB without alpha; false for any other
// file or when libpng cannot.
inline bool readLibpngRgb(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  if (image.format != PNG_FORMAT_RGB) {
    png_image_free(&image);
    return false;
  }
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

}  // namespace vesk::test
