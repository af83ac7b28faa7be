// CD images of the PC edition: plain ISO 9660 images, raw 2352-byte-sector
// images and cue sheets with their data file. Finds the data file a sheet
// names, settles the sector layout, lists the ISO 9660 file tree, tells
// other consoles' discs apart and copies every file out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vesk::disc {

struct Info {
  bool ok = false;        // a readable ISO 9660 file tree was listed
  std::string system;     // "vantor", "pellorn", "playstation" or ""
  std::string volume;     // the volume identifier, trailing blanks removed
  std::uint64_t bytes = 0;  // the listed files' sizes together
  std::int32_t files = 0;
  std::string error;      // why the image could not be read; "" on success
};

// True for the extensions ".iso", ".img", ".bin" and ".cue", in any case.
bool isDiscImage(const std::string& path);

// Lists the image (or the data file of a cue sheet) and says what it holds.
Info probe(const std::string& path);

// Copies every file of the image below `destination`. progress (may be
// empty) gets the share written so far, from 0 to 1. On failure false with
// the reason in error; the files written before it stay.
bool extract(const std::string& path, const std::string& destination, const std::function<void(float)>& progress,
             std::string& error);

// The cue sheet that belongs to the path: the path itself for a ".cue",
// else the first sheet of its folder whose FILE line names it; "" for none.
std::string cueFor(const std::string& path);

// The file a sheet's FILE line names, below the sheet's folder; names that
// do not exist as written are looked for without regard to case.
std::string cueFile(const std::string& cuePath, std::string name);

// The name on a cue sheet's FILE line: quoted, or else the first word after
// FILE; "" when the line holds no FILE or no name.
std::string cueFileName(const std::string& line);

}  // namespace vesk::disc
