/*
 * Probes a picture's first two bytes to pick a decoder, which gets the path rather than the open
 * file; the JPEG one calls back here to load it whole.
 */
#include "render/image_file.h"

#include <cstdio>

#include "util/file_io.h"
#include "render/jpeg.h"
#include "render/png.h"

namespace vesk {

bool readPictureFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                     std::string& error) {
  // The detailed reason is dropped; callers get one uniform message.
  std::string ignored;
  if (readFile(path, bytes, ignored)) return true;
  error = "cannot open " + path;
  return false;
}

bool readImageRgba(const std::string& path, int& width, int& height,
                   std::vector<std::uint8_t>& rgba, std::string& error) {
  // Only a JPEG is read whole; a PNG streams from the file.
  unsigned char magic[2] = {};
  // If opening fails, magic stays zero and the PNG reader produces the error.
  if (std::FILE* f = std::fopen(path.c_str(), "rbe")) {
    if (std::fread(magic, 1, 2, f) != 2) magic[0] = 0;
    std::fclose(f);
  }
  if (magic[0] == 0xFF && magic[1] == 0xD8) return readJpegRgba(path, width, height, rgba, error);
  return readPngRgba(path, width, height, rgba, error);
}

}  // namespace vesk
