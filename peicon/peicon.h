// Pictures out of Windows program files: the largest icon of a program's
// icon group, the group rebuilt as an .ico file, and the first bitmap. The
// reader works on the whole file in memory, checks the bounds of every read
// and answers every malformed or missing thing with false; it keeps nothing
// between calls, so it may run on several threads at once.
#pragma once

#include <SDL3/SDL_video.h>

#include <cstdint>
#include <string>
#include <vector>

namespace peicon {

// A picture: width x height pixels of R, G, B, A bytes, rows top first.
struct Rgba {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;
};

// The largest usable image of the program's icon group (widest first, then
// the most bits), decoded with its transparency. On false `out` may hold a
// part of a picture and is not to be used.
bool largestImage(std::vector<std::uint8_t> file, Rgba& out);
bool largestImage(const std::string& path, Rgba& out);

// The icon group as a standard .ico file, its images copied unchanged
// (PNG-compressed ones too). On false `out` is left as it was.
bool extractIco(std::vector<std::uint8_t> file, std::vector<std::uint8_t>& out);
bool extractIco(const std::string& path, std::vector<std::uint8_t>& out);

// The first bitmap resource that decodes, every pixel opaque.
bool firstBitmap(std::vector<std::uint8_t> file, Rgba& out);

// The whole file, 1 byte to 1 GiB; false for an empty, larger or unreadable
// one.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out);

}  // namespace peicon

// Sets the window's icon from QARNE.EXE in the PC edition's folder (found in
// any letter case or inside a zip); false when there is no window, no folder,
// no such file or no usable icon in it.
bool setWindowIconFromPc(SDL_Window* window, const std::string& pcDir);
