// Picture files of either format the program reads, chosen by content.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

// Reads a PNG or a JPEG into RGBA, by the file's first bytes (FF D8 is JPEG),
// never by its name. Errors are the readers' own; any other file fails as
// "<path>: not a PNG".
bool readImageRgba(const std::string& path, int& width, int& height,
                   std::vector<std::uint8_t>& rgba, std::string& error);

// The picture readers' whole-file read: false with "cannot open <path>".
bool readPictureFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                     std::string& error);

}  // namespace vesk
