#include "render/image_file.h"

#include "util/file_io.h"
#include "render/jpeg.h"
#include "render/png.h"

namespace vesk {

bool readPictureFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                     std::string& error) {
  std::string ignored;
  if (readFile(path, bytes, ignored)) return true;
  error = "cannot open " + path;
  return false;
}

bool readImageRgba(const std::string& path, int& width, int& height,
                   std::vector<std::uint8_t>& rgba, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!readPictureFile(path, bytes, error)) return false;
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
    return readJpegRgbaMem(bytes.data(), bytes.size(), path, width, height, rgba, error);
  return readPngRgbaMem(bytes.data(), bytes.size(), path, width, height, rgba, error);
}

}  // namespace vesk
