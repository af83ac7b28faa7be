// The file work of a box's import worker: what turns a dropped path into
// something the data checks read. A single archive taken out of a zip, a
// .7z or .rar unpacked by an outside program, a CD image found in a folder
// or taken out of a zip, the files of a CD image copied with its music
// ripped, and a game laid out from the CD's cabinets.
//
// Everything lands in the settings folder. Names that come from inside an
// archive or a disc never leave the folder they are unpacked into, and a
// file taken out of a zip is written whole or not at all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/zip.h"

namespace vesk::game::unpack {

// A failure of the file work: the box's title and the lines under it.
struct Failure {
  std::string message;
  std::vector<std::string> lines;
};

// What the worker removes when it ends: files, and one folder when it holds
// the setup's marker.
struct Cleanup {
  std::vector<std::string> files;
  std::string folder;
  Cleanup() = default;
  Cleanup(const Cleanup&) = delete;
  Cleanup& operator=(const Cleanup&) = delete;
  ~Cleanup();
};

// One worker's context and working values.
struct Work {
  int zone = 0;
  std::string prefDir;  // ends in '/'
  std::string given;    // the path the player gave
  // A progress report: an English text (may be empty) and a fraction.
  std::function<void(const std::string&, float)> progress;
  Cleanup cleanup;

  std::string workPath;
  std::string dataFolder;
  std::string imagePath;
  std::string source;  // the result's source
  bool fromZip = false;
  ZipFile zip;  // the zip the image came out of
};

// The marker file of the folders the setup fills.
inline constexpr const char* kMarker = "vesk_disc_copy.txt";

// ASCII lower case, and the lower-cased extension of the last component
// ("" when the name has none).
std::string lower(std::string text);
std::string extension(const std::string& path);

// The CD image of a folder to check: empty when the folder holds an
// installed game (QARNE.EXE) within three levels, else its first cue sheet,
// else its largest image.
std::string findDiscImage(const std::string& folder);

// A zip that holds one archive (and at most text files beside it): the
// archive is written to the box's inner folder and becomes the work path.
// Any failure leaves the work path alone.
void takeInnerArchive(Work& w);

// The archive tool: the first of the known names found; empty for none.
struct Tool {
  std::string path;
  bool tarStyle = false;
};
Tool archiveTool();

// Unpacks the .7z or .rar of the work path into a marked folder of its own;
// false with the failure.
bool unpackArchive(Work& w, std::string& folder, Failure& failure);

// A zip that holds a CD image: the image taken out into disc_zip.
bool takeImageFromZip(Work& w, Failure& failure);

// Copies the files of the CD image at imagePath into the box's CD copy and
// rips its music; refuses other consoles' discs and a disc in the arcade box.
bool copyDiscImage(Work& w, Failure& failure);

// Some pressings have the long track 2 and the short track 6 the other way
// round: a ripped Track02.wav more than twice the size of Track06.wav trades
// names with it.
void swapTracks(const std::string& music);

// A data folder that keeps the game in the CD's cabinets: the game laid out
// in a folder of its own.
bool layOutCabinets(Work& w, Failure& failure);

// The last component of a member's name, when it can be a file name in a
// folder of ours: not empty, not "." or "..". Empty otherwise.
std::string safeLeafName(const std::string& memberName);

// Removes every symbolic link below folder (an unpacked archive's links
// could lead the checks out of it).
void dropLinks(const std::string& folder);

}  // namespace vesk::game::unpack
